// cos y = 1 - z/2! + z^2/4! - ...  and  sin y = y * (1 - z/3! + z^2/5! - ...)  with z = y^2,
// in fixed point with 128 fraction bits (unsigned __int128). The alternating series is split
// into its odd and even terms, each a polynomial in w = z^2 with positive coefficients: two
// independent Horner chains of six steps run side by side instead of one of fourteen.
//
// For y <= pi/4, z <= 0.617: the first term left out is below 2^-118 (z^15/30!) and 2^-123
// (z^15/31!), each coefficient is 2^128/n! rounded down (error below 2^-128) and each product
// loses less than 3 * 2^-128 by truncation. The total error stays below 2^-117 of results that
// are at least 0.7 (cos) or 0.9 * y (sin): rounded to 40 bits, it can only come out wrong for
// a cosine within 2^-76 units of the last place of a halfway point.

#include "real/real_cos_kernel.h"

#include <array>
#include <cstddef>

namespace real::cos_detail {
namespace {

constexpr std::size_t term_count = 14;  // coefficients of z^1 .. z^14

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

// c[first] + w * (c[first + 2] + w * (c[first + 4] + ...)).
uint128 every_other_term(uint128 w, const std::array<uint128, term_count>& c, std::size_t first) {
  std::size_t j = term_count - 1 - (term_count - 1 - first) % 2;
  uint128 sum = c[j];
  while (j >= first + 2) {
    j -= 2;
    sum = c[j] + multiply_high(w, sum);
  }
  return sum;
}

// z * (c[0] - z * c[1] + z^2 * c[2] - ...): what the series takes away from its leading 1.
// Both halves are positive and the odd one the larger, by far.
uint128 series_tail(uint128 z, const std::array<uint128, term_count>& c) {
  const uint128 w = multiply_high(z, z);
  const uint128 odd = every_other_term(w, c, 0);
  const uint128 even = every_other_term(w, c, 1);
  return multiply_high(z, odd - multiply_high(z, even));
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

}  // namespace real::cos_detail
