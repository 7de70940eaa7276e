// cos y = 1 - z/2! + z^2/4! - ...  and  sin y = y * (1 - z/3! + z^2/5! - ...)  with z = y^2,
// summed by Horner's rule in fixed point with 128 fraction bits (unsigned __int128).
//
// For y <= pi/4, z <= 0.617: the first term left out (z^16/32! and z^16/33!) is below 2^-129,
// each coefficient is 2^128/n! rounded down (error below 2^-128) and each of the fifteen Horner
// steps loses under 2^-127 to the truncated product. Every partial sum of the nested form is
// positive, so the sums never change sign and need no sign bit. The total error stays below
// 2^-120 of results that are at least 0.7 (cos) or 0.9 * y (sin).

#include "real_cos_kernel.h"

#include <array>
#include <cstddef>

namespace rt::cos_detail {
namespace {

constexpr std::size_t term_count = 15;  // coefficients of z^1 .. z^15

// floor(2^128 / n!) for n = first, first + 2, ...: each from the one before by an exact integer
// division, since floor(floor(a) / b) = floor(a / b).
constexpr std::array<uint128, term_count> inverse_factorials(uint128 first_value, unsigned first) {
  std::array<uint128, term_count> values{};
  values[0] = first_value;
  for (std::size_t j = 1; j < term_count; ++j) {
    const unsigned n = first + 2 * static_cast<unsigned>(j);
    values[j] = values[j - 1] / (uint128{n - 1} * n);
  }
  return values;
}

constexpr auto cos_coefficients = inverse_factorials(uint128{1} << 127, 2);        // 1/2!, 1/4!, ...
constexpr auto sin_coefficients = inverse_factorials((uint128{1} << 127) / 3, 3);  // 1/3!, 1/5!, ...

static_assert(cos_coefficients[1] == (uint128{1} << 125) / 3);  // 1/24 = (1/8) / 3
static_assert(sin_coefficients[1] == (uint128{1} << 125) / 15);  // 1/120 = (1/8) / 15

// y^2 in units of 2^-128.
uint128 square(ReducedArgument y) {
  const int shift = 2 * y.scale;
  return shift < 128 ? multiply_high(y.significand, y.significand) >> shift : 0;
}

// z * (c[0] - z * (c[1] - z * (c[2] - ...))): what the series takes away from its leading 1.
uint128 series_tail(uint128 z, const std::array<uint128, term_count>& c) {
  uint128 sum = c[term_count - 1];
  for (std::size_t j = term_count - 1; j-- > 0;) sum = c[j] - multiply_high(z, sum);
  return multiply_high(z, sum);
}

}  // namespace

WideValue cos_kernel(ReducedArgument y) {
  const uint128 tail = series_tail(square(y), cos_coefficients);
  if (tail == 0) return {uint128{1} << 127, -127};  // 1 within 2^-128
  return {uint128{0} - tail, -128};                 // 1 - tail, in [0.7, 1)
}

WideValue sin_kernel(ReducedArgument y) {
  const uint128 tail = series_tail(square(y), sin_coefficients);
  if (tail == 0) return {y.significand, -128 - y.scale};
  // y * (1 - tail): the factor is in [0.9, 1), so the product loses at most its top bit.
  uint128 product = multiply_high(y.significand, uint128{0} - tail);
  int exponent = -128 - y.scale;
  if ((product >> 127) == 0) {
    product <<= 1;
    --exponent;
  }
  return {product, exponent};
}

}  // namespace rt::cos_detail
