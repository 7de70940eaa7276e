#include <cstdint>

#include "chordroot.h"

namespace chordroot {

using rt::Real;

namespace {

constexpr Real seven_point_one = Real::ratio(71, 10);
constexpr Real six_point_two_five = Real::ratio(625, 100);

}  // namespace

Real f(Real x) { return ((x * x) * x - seven_point_one * x) + six_point_two_five; }

bool interval_accepted(Real a, Real b) { return f(a) * f(b) < Real(); }

// Tested after each chord step, so at least one is made: the c = 0 before the first is no chord
// point at all, and with an accuracy of 6.25 or more it would pass for a root outside the interval.
ChordRoot chord_iteration(Real a, Real b, Real eps) {
  Real c;
  std::int32_t steps = 0;
  while (true) {
    const Real previous = c;
    const Real fa = f(a);
    Real fb = f(b);
    // Exactly this arrangement, with one division: an equivalent form rounds differently.
    c = (fb * a - fa * b) / (fb - fa);
    ++steps;
    const Real fc = f(c);
    if (fa * fc < Real()) {
      b = c;
      fb = fc;
    }
    // With b just set to c this is the square of f(c): at most one bound moves.
    if (fc * fb < Real()) a = c;

    if (abs(fc) <= eps) return {c, steps, true};
    if ((steps > 1 && c == previous) || steps == max_chord_steps) return {c, steps, false};
  }
}

}  // namespace chordroot
