#pragma once
// The inside of real_functions.h, for its sources and its tests. Each function but sqrt has two
// evaluations, as real::cos has:
// - over double, first: a short evaluation whose error, derived beside its code, is below
//   `error` units of the last place of its result; a result that lies farther than that from
//   every halfway point between Reals is rounded (clear_of_halfway, with the function's band
//   `doubt`, the whole units within the bound);
// - over integers, otherwise: 128-bit fixed point, better than 2^-117 relative, whose one
//   rounding is the result.
// sqrt is the hardware's square root (correctly rounded to 53 bits) with an exact integer check
// where that landed on a halfway point.

#include <cstdint>

#include "real/real.h"
#include "real/real_cos_kernel.h"

namespace real::functions_detail {

using cos_detail::multiply_high;
using cos_detail::uint128;
using cos_detail::WideValue;

// Whether a result over double lies farther than its error bound from a halfway point: its low
// 13 bits, in units of its last place, more than `doubt` from the halfway bit's pattern.
constexpr bool clear_of_halfway(double value, std::uint64_t doubt) {
  const std::uint64_t low_bits = real_internals::pattern_of(value) & real_internals::dropped_mask;
  return low_bits - (real_internals::halfway_bit - doubt) > 2 * doubt;
}

// The evaluations over double, as the functions compute them before that test, for arguments
// where they use them (real_exp.cpp and the others, where the bounds are derived).
double exp_over_double(double x);    // 2^-42 <= |x|, -90 < x < 89
double ln_over_double(double x);     // x a positive Real
double sin_over_double(double x);    // 2^-20 <= |x| < 1024
double tan_over_double(double x);    // 2^-20 <= |x| < 1024
double atan_over_double(double x);   // 2^-20 <= |x|

constexpr double exp_error = 0.52;
constexpr double ln_error = 0.53;
constexpr double sin_error = 3.4;
constexpr double tan_error = 8.1;
constexpr double atan_error = 0.9;

// The bands: a result whose distance from the halfway point, a whole number of units, is at most
// the bound goes to the integer path.
constexpr std::uint64_t band_of(double error) { return static_cast<std::uint64_t>(error); }
constexpr std::uint64_t exp_doubt = band_of(exp_error);
constexpr std::uint64_t ln_doubt = band_of(ln_error);
constexpr std::uint64_t sin_doubt = band_of(sin_error);
constexpr std::uint64_t tan_doubt = band_of(tan_error);
constexpr std::uint64_t atan_doubt = band_of(atan_error);

// A result over integers: (-1)^negative * value, value.significand in [2^127, 2^128).
struct WideResult {
  bool negative;
  WideValue value;
};

// The evaluations over integers, for the arguments that reach them.
WideResult exp_over_integers(Real x);   // 2^-42 <= |x|, -90 < x < 89
WideResult ln_over_integers(Real x);    // x > 0, x != 1
WideResult sin_over_integers(Real x);   // 2^-20 <= |x|
WideResult tan_over_integers(Real x);   // 2^-20 <= |x|
WideResult atan_over_integers(Real x);  // 2^-20 <= |x|

// A result over integers rounded to the nearest Real: the arithmetic's one rounding of a wide
// significand (above the range it stops with 205).
inline Real round_wide(const WideResult& result) {
  return real_internals::round_wide_to_real(result.negative, result.value.exponent, result.value.significand);
}

// value * 2^exponent with value != 0, its leading bit moved to bit 127.
constexpr WideValue normalized(uint128 value, int exponent) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const int zeros = high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(value));
  return {value << zeros, exponent - zeros};
}

// a / b for a, b != 0, truncated to 128 bits: less than 2^-127 too small, relative. Long division
// one bit at a time: only the paths over integers divide.
constexpr WideValue quotient(WideValue a, WideValue b) {
  uint128 remainder = a.significand;
  const uint128 divisor = b.significand;
  // a/b in (1/2, 2): its leading bit is the integer bit or the first fraction bit.
  const bool at_least_one = remainder >= divisor;
  if (at_least_one) remainder -= divisor;
  uint128 q = at_least_one ? 1 : 0;
  const int fraction_bits = at_least_one ? 127 : 128;
  for (int i = 0; i < fraction_bits; ++i) {
    const bool carry = (remainder >> 127) != 0;  // twice the remainder is then above the divisor
    remainder <<= 1;
    const bool bit = carry || remainder >= divisor;
    if (bit) remainder -= divisor;
    q = q << 1 | (bit ? 1 : 0);
  }
  return {q, a.exponent - b.exponent - fraction_bits};
}

}  // namespace real::functions_detail
