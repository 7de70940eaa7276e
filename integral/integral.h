#pragma once
// integral: the definite integral of f(x) = 1 / (x + cos x) by the composite Simpson rule, the
// step count doubled until Runge's estimate |S(n) - S(2n)| / 15 falls below the accuracy.

#include <cstdint>

#include "console.h"
#include "real.h"

namespace integral {

// The integrand: cos x, then x + cos x, then 1 divided by that sum.
rt::Real f(rt::Real x);

// The composite Simpson sum with n steps over [a, b]. The count is a signed 16-bit number: a
// negative n gives a negative step and empty loops, 0 divides by zero (runtime error 200).
rt::Real simpson_sum(rt::Real a, rt::Real b, std::int16_t n);

struct Integration {
  rt::Real sum;           // the sum to be written
  std::int16_t steps;     // its step count
  bool accuracy_reached;  // false when the doubling would leave the 16-bit range first
};

// The step doubling from the typed count m: the coarser sum of the last comparison whose
// estimate is below eps. When 2n would leave the signed 16-bit range before that, the coarser
// sum of the last comparison made (or S(m) when no comparison fits) with accuracy_reached false.
Integration integrate(std::int16_t m, rt::Real a, rt::Real b, rt::Real eps);

// The program's dialogue: exit code 0, or 1 when the accuracy was not reached.
int dialogue(rt::Console& console);

}  // namespace integral
