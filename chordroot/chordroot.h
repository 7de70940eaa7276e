#pragma once
// chordroot: a root of f(x) = x^3 - 7.1x + 6.25 = 0 on a typed interval by the method of chords
// (false position). The equation has three roots, near -3.02730, 1.03763 and 1.98967.

#include <cstdint>

#include "console.h"
#include "real.h"

namespace chordroot {

// ((x*x)*x - 7.1*x) + 6.25, each operation rounded, 7.1 the nearest Real.
rt::Real f(rt::Real x);

// An interval is accepted when f(a)*f(b) is strictly negative (a product that underflows to 0
// is not): it then holds one root or all three. The bounds may come in either order.
bool interval_accepted(rt::Real a, rt::Real b);

// A cap on the chord steps: far beyond any run that converges, reached in well under a second.
inline constexpr std::int32_t max_chord_steps = 1'000'000;

struct ChordRoot {
  rt::Real c;                  // the last chord point
  std::int32_t chord_steps;    // at least 1
  bool accuracy_reached;       // |f(c)| <= eps
};

// The chord iteration on an accepted interval: at least one chord step, the test |f(c)| <= eps
// after each. It also stops, with accuracy_reached false, when a chord step gives exactly the c
// of the step before it (the interval can shrink no further) or after max_chord_steps steps.
ChordRoot chord_iteration(rt::Real a, rt::Real b, rt::Real eps);

// The program's dialogue: exit code 0, or 1 when the accuracy was not reached.
int dialogue(rt::Console& console);

}  // namespace chordroot
