#pragma once
// The fixed-point kernels of real::cos: cos y and sin y for a reduced argument 0 < y <= pi/4,
// to better than 2^-117 relative, so that one final rounding to 40 bits is the correct one.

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

}  // namespace real::cos_detail
