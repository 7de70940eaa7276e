#pragma once
// A Real as a double, for drawing: exact, a double holding 53 significant bits and every
// exponent of a Real.

#include <cmath>

#include "real.h"

namespace report {

inline double as_double(rt::Real x) {
  const rt::Real::Fields f = x.fields();
  const double magnitude = std::ldexp(static_cast<double>(f.significand), f.exponent);
  return f.negative ? -magnitude : magnitude;
}

}  // namespace report
