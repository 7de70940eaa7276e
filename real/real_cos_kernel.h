#pragma once
// The kernels of real::cos, for it and its tests: the fixed-point cos y and sin y for a reduced
// argument 0 < y <= pi/4, to better than 2^-117 relative, so that one final rounding to 40 bits
// is the correct one; and the short evaluation over double that comes first below 1024, with the
// error bound it is held to.

#include <cstdint>

#include "real/real.h"

namespace real::cos_detail {

using real_internals::uint128;

// y = significand * 2^-(128 + scale), with significand in [2^127, 2^128) and scale >= 0.
struct ReducedArgument {
  uint128 significand;
  int scale;
};

// significand * 2^exponent, with significand in [2^127, 2^128).
struct WideValue {
  uint128 significand;
  int exponent;
};

// The high 128 bits of the 256-bit product a * b, less than 3 units too small: the low product
// and the carries out of the middle ones are left out, which saves a quarter of the work.
constexpr uint128 multiply_high(uint128 a, uint128 b) {
  const auto a_high = static_cast<std::uint64_t>(a >> 64), a_low = static_cast<std::uint64_t>(a);
  const auto b_high = static_cast<std::uint64_t>(b >> 64), b_low = static_cast<std::uint64_t>(b);
  return uint128{a_high} * b_high + ((uint128{a_high} * b_low) >> 64) + ((uint128{a_low} * b_high) >> 64);
}

WideValue cos_kernel(ReducedArgument y);
WideValue sin_kernel(ReducedArgument y);

// cos x over double for 2^-20 <= |x| < 1024, ax = |x|, as real::cos computes it before the test
// below (real_cos.cpp, where the bound is derived).
double cos_over_double(double ax);

// Its error, in units of the last place of its result, is below these where it sums the series
// of cos r and of sin r.
constexpr double cos_series_error = 12.4;
constexpr double sin_series_error = 6.3;

// Whether a result of cos_over_double lies farther than the error bound from a halfway point
// between Reals, with a margin, so that its one rounding is the exact cosine's. The other
// results (one in 250) go to the integer path.
constexpr std::uint64_t doubt_band = 16;  // units of the double's last place
constexpr bool clear_of_halfway(double value) {
  const std::uint64_t low_bits = real_internals::pattern_of(value) & real_internals::dropped_mask;
  return low_bits - (real_internals::halfway_bit - doubt_band) > 2 * doubt_band;
}

}  // namespace real::cos_detail
