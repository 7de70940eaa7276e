#pragma once
// The fixed-point kernels of rt::cos: cos y and sin y for a reduced argument 0 < y <= pi/4,
// to about 2^-120 relative, so that one final rounding to 40 bits is the correct one.

#include <cstdint>

#include "real.h"

namespace rt::cos_detail {

using real_detail::uint128;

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

// The high 128 bits of the exact 256-bit product a * b.
constexpr uint128 multiply_high(uint128 a, uint128 b) {
  const auto a_high = static_cast<std::uint64_t>(a >> 64), a_low = static_cast<std::uint64_t>(a);
  const auto b_high = static_cast<std::uint64_t>(b >> 64), b_low = static_cast<std::uint64_t>(b);
  const uint128 high = uint128{a_high} * b_high;
  const uint128 middle1 = uint128{a_high} * b_low;
  const uint128 middle2 = uint128{a_low} * b_high;
  const uint128 low = uint128{a_low} * b_low;
  const uint128 carries = (low >> 64) + static_cast<std::uint64_t>(middle1) + static_cast<std::uint64_t>(middle2);
  return high + (middle1 >> 64) + (middle2 >> 64) + (carries >> 64);
}

WideValue cos_kernel(ReducedArgument y);
WideValue sin_kernel(ReducedArgument y);

}  // namespace rt::cos_detail
