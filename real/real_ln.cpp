// ln x for x > 0 (x <= 0 stops with 207); ln 1 = 0 exactly. The result is always within the
// range: |ln x| < 89 and, for x != 1, at least 2^-40 in magnitude.

#include <cstdint>

#include "real/real_function_tables.h"
#include "real/real_functions.h"
#include "real/real_functions_detail.h"

namespace real {
namespace functions_detail {
namespace {

// ln x over double: x = 2^k z with z in [0.70117, 1.40234), from the pattern less that of 0.70117
// (its exponent bits give k); the next 7 bits pick one of 128 intervals of z, for which ln_table
// holds c, 1/(the interval's centre) to 13 bits, and -ln c. Then r = z c - 1 is exact (z has 40
// significant bits, c 13, and z c lies within 2^-7.98 of 1) and
//   ln x = k ln2 + (-ln c) + ln(1 + r),  ln(1 + r) = r + r^2 (-1/2 + r/3 - ... + r^5/7),
// the polynomial by Estrin's scheme. The interval around 1, [1 - 2^-9, 1 + 2^-8), has c = 1, so
// near 1 the result is r plus a small correction, accurate relative to itself.
//
// k ln2_high + log_high is exact (both on the grid of 2^-45, |k| <= 128, the sum below 2^7), and
// its sum with r is taken exactly as s + s_error (Fast2Sum: it is 0, or larger than |r|, at
// least 0.0039). The error, with u = 2^-53:
// - near 1 (k = 0 and c = 1): the terms left out, r^8/8, are 2^-58.8 of r; r^2/2 errs by 3 u
//   relative, 2^-9 of r or less; the last addition rounds by half a unit of the result, at
//   least 0.998 r. Below 0.53 units.
// - elsewhere |ln x| >= 2^-9, whose unit is at least 2^-61: the parts of ln2 and of -ln c miss by
//   2^-90 with the roundings of k ln2_low and of the low sum, the terms left out are below
//   2^-66.7, the polynomial's roundings below 2^-68.3 and 2^-69.9, the sum of the small terms's
//   rounding below 2^-69.5: 0.03 units; the last addition, half a unit.
// In all below 0.53 units (ln_error).
[[gnu::always_inline]] inline double evaluate(double x) {
  constexpr std::uint64_t offset = 0x3FE6700000000000;  // 0.70117
  constexpr double ln2_high = 0x1.62e42fefa3ap-1;       // ln2 on the grid of 2^-45
  constexpr double ln2_low = -0x1.0ca86c3898dp-49;
  const std::uint64_t pattern = real_internals::pattern_of(x);
  const std::uint64_t above_offset = pattern - offset;
  const auto k = static_cast<std::int64_t>(above_offset) >> 52;  // arithmetic: k < 0 below 0.70117
  const LnEntry& entry = ln_table[(above_offset >> 45) & 127];
  const double z = real_internals::double_of(pattern - (above_offset & ~((std::uint64_t{1} << 52) - 1)));
  const double r = z * entry.inverse - 1;
  const auto kd = static_cast<double>(k);
  const double high = kd * ln2_high + entry.log_high;
  const double low = kd * ln2_low + entry.log_low;
  const double s = high + r;
  const double s_error = (high - s) + r;
  const double r2 = r * r;
  const double polynomial = ((-0.5 + r * (1 / 3.0)) + r2 * (-0.25 + r * 0.2)) + (r2 * r2) * (-1 / 6.0 + r * (1 / 7.0));
  return s + (s_error + (low + r2 * polynomial));
}

// floor(2^128 / (2n + 1)) for n = 1 .. 25.
constexpr std::array<uint128, 25> inverse_odd = [] {
  std::array<uint128, 25> values{};
  for (unsigned n = 1; n <= 25; ++n) values[n - 1] = ~uint128{0} / (2 * n + 1);  // 2^128 - 1: the same floor
  return values;
}();

constexpr uint128 ln2 = uint128{0xb17217f7d1cf79abu} << 64 | 0xc9e3b39803f2f6afu;  // floor(ln2 * 2^128)

}  // namespace

double ln_over_double(double x) { return evaluate(x); }

// ln x over integers: x = 2^k z with z in [2^-0.5, 2^0.5), ln z = 2 atanh s = 2 s (1 + s^2/3 +
// s^4/5 + ... + s^50/51) with s = (z - 1)/(z + 1), |s| <= 0.1716, a quotient of two exact 42-bit
// integers; the terms left out are below 2^-132. Then k ln2 is added in fixed point with 121
// fraction bits.
//
// The error: s by 2^-127 relative (the quotient), s^2 and each step of the scheme by 3 units of
// 2^-128 (against a sum at least 1): ln z within 2^-124 relative. With k != 0 the result is at
// least ln2 - 0.3466; the truncations to 2^-121 (of k ln2 and of ln z) and ln2's (k 2^-128) add
// less than 2^-119.2 absolute: below 2^-117.6 relative.
WideResult ln_over_integers(Real x) {
  const Real::Fields fields = x.fields();
  constexpr std::uint64_t one = Real::hidden_bit;  // z = m / 2^39
  constexpr std::uint64_t root_two = 0xb504f333f9;  // floor(2^39.5)
  int k = fields.exponent + Real::fraction_bits;
  std::uint64_t unit = one;
  if (fields.significand > root_two) {  // z/2 instead, in [0.7071, 1)
    unit = 2 * one;
    ++k;
  }
  const bool below_one = fields.significand < unit;
  const std::uint64_t difference = below_one ? unit - fields.significand : fields.significand - unit;

  WideResult log_z{below_one, {0, 0}};
  if (difference != 0) {
    const WideValue s = quotient(normalized(difference, 0), normalized(fields.significand + unit, 0));
    // s = S 2^-(128 + scale), scale >= 2; s^2 in units of 2^-128.
    const int scale = -128 - s.exponent;
    const uint128 square = multiply_high(s.significand, s.significand) >> (2 * scale);
    uint128 sum = inverse_odd.back();
    for (std::size_t i = inverse_odd.size() - 1; i-- > 0;) sum = inverse_odd[i] + multiply_high(square, sum);
    const uint128 tail = multiply_high(square, sum);  // atanh(s)/s - 1, below 0.0102
    // 2 s (1 + tail): the product may carry into bit 128.
    uint128 product = s.significand + multiply_high(s.significand, tail);
    int exponent = s.exponent + 1;
    if (product < s.significand) {
      product = (product >> 1) | (uint128{1} << 127);
      ++exponent;
    }
    log_z.value = {product, exponent};
    if (k == 0) return log_z;
  }

  // k ln2 + ln z in units of 2^-121: |k| <= 128, so k * ln2 below 2^135.
  const auto magnitude_k = static_cast<std::uint64_t>(k < 0 ? -k : k);
  const uint128 low_part = uint128{magnitude_k} * static_cast<std::uint64_t>(ln2);
  const uint128 high_part = uint128{magnitude_k} * static_cast<std::uint64_t>(ln2 >> 64);
  const uint128 k_ln2 = (high_part << 57) + (low_part >> 7);
  uint128 total = k_ln2;
  if (log_z.value.significand != 0) {
    const int shift = -121 - log_z.value.exponent;  // at least 8: |ln z| < 2^-1.5
    const uint128 fixed = log_z.value.significand >> shift;
    // Opposite signs take away from k ln2, which is the larger by far.
    total = log_z.negative == (k < 0) ? k_ln2 + fixed : k_ln2 - fixed;
  }
  return {k < 0, normalized(total, -121)};
}

}  // namespace functions_detail

Real ln(Real x) {
  if (x <= Real()) runtime_error(invalid_operation);
  if (x == Real(1)) return Real();
  const double value = real_internals::Access::value(x);
  if (const double result = functions_detail::evaluate(value); functions_detail::clear_of_halfway(result, functions_detail::ln_doubt)) {
    return real_internals::round_to_real(result);
  }
  return functions_detail::round_wide(functions_detail::ln_over_integers(x));
}

}  // namespace real
