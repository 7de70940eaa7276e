// atan x. Below 2^-20 in magnitude it rounds to x itself (atan x = x - x^3/3 + ... differs from
// x by less than x * 2^-41, closer than the halfway points beside x). atan(-x) = -atan x.

#include <array>
#include <cstddef>
#include <cstdint>

#include "real/real_cos_reduction.h"
#include "real/real_function_tables.h"
#include "real/real_functions.h"
#include "real/real_functions_detail.h"

namespace real {
namespace functions_detail {
namespace {

// atan x over double, t = |x|, with c = i/64 the nearest to t (t <= 1) or to 1/t (t > 1):
//   t <= 1:  atan t = atan c + atan u,           u = (t - c)/(1 + t c)
//   t > 1:   atan t = pi/2 - atan c + atan u,    u = (c t - 1)/(t + c)
// (for t > 1, u is minus the reduction of 1/t), atan c and pi/2 - atan c from two tables, and
// c = 0 for t < 1.5/64. So |u| <= 1/128 (t < 1.5/64: u = t), and
//   atan u = u + u z (-1/3 + z/5 - z^2/7 + z^3/9 - z^4/11),  z = u^2,
// whose terms left out are 2^-65 of u. u's numerator and denominator are exact: t - c and c t - 1
// by Sterbenz's lemma (c within 1/128 of t, c t in [1/2, 2]; c = 0 beyond t = 128), 1 + t c and
// t + c on the grid of t c's or t's last bit (c has 7 bits, t 40) with fewer than 53 bits; so u
// errs by its quotient's rounding alone.
//
// The error, with u_ = 2^-53. With c = 0 the result is u's polynomial: half a unit from the last
// addition, and the correction, below 2^-12 of u, errs by 4 u_ relative: below 0.51 units.
// Otherwise the result is atan c + atan u, at least atan(1.5/64) > 2^-5.42, so its unit is at
// least 2^-58: atan u errs by 2^-60 (the quotient's rounding) and 2^-61 (the polynomial's last
// addition), the sum of the table's high part and it is taken exactly as s + s_error (Fast2Sum,
// the high part being the larger), the table by 2^-106 and the small sum's rounding are far
// below that: 0.38 units; the last addition half a unit. In all below 0.9 units (atan_error).
[[gnu::always_inline]] inline double evaluate(double x) {
  constexpr double integer_shift = 0x1.8p52;  // adding it rounds to an integer
  const double t = std::bit_cast<double>(real_internals::pattern_of(x) & ~real_internals::double_sign);
  double u;
  const DoublePair* base;
  if (t <= 1) {
    auto i = static_cast<unsigned>(real_internals::pattern_of(t * 64 + integer_shift)) & 127;
    if (i < 2) i = 0;
    const double c = i * (1 / 64.0);
    u = (t - c) / (1 + t * c);
    base = &atan_table[i];
  } else {
    const auto i = static_cast<unsigned>(real_internals::pattern_of(64 / t + integer_shift)) & 127;
    const double c = i * (1 / 64.0);
    u = (c * t - 1) / (t + c);
    base = &atan_complement_table[i];
  }
  const double z = u * u;
  const double z2 = z * z;
  const double polynomial = (-1 / 3.0 + z * 0.2) + z2 * ((-1 / 7.0 + z * (1 / 9.0)) + z2 * (-1 / 11.0));
  const double atan_u = u + (u * z) * polynomial;
  const double s = base->high + atan_u;
  const double s_error = (base->high - s) + atan_u;
  const double value = s + (s_error + base->low);
  return x < 0 ? -value : value;
}

// floor(atan(i/8) * 2^127) for i = 0 .. 8.
constexpr std::array<uint128, 9> atan_eighths = {
    0,
    uint128{0x0feadd4d5617b6e3u} << 64 | 0x2c897989f3e888efu,
    uint128{0x1f5b75f92c80dd62u} << 64 | 0xadb8f3debef442fcu,
    uint128{0x2dec3283c9bde11cu} << 64 | 0xe2a8c848b73f9120u,
    uint128{0x3b58ce0ac3769ed1u} << 64 | 0x5bf9117b2f0ea340u,
    uint128{0x47802eaf7bfacfcdu} << 64 | 0xae41af0b32e21ba3u,
    uint128{0x525e3e8c9a7b8492u} << 64 | 0x0cd43f9522bed64fu,
    uint128{0x5c029f15e118cf39u} << 64 | 0xe596d2a90852221eu,
    uint128{0x6487ed5110b4611au} << 64 | 0x62633145c06e0e68u,
};

// floor(2^128 / (2j + 3)) for j = 0 .. 15: 1/3, 1/5, ...
constexpr std::array<uint128, 16> inverse_odd = [] {
  std::array<uint128, 16> values{};
  for (unsigned j = 0; j < 16; ++j) values[j] = ~uint128{0} / (2 * j + 3);  // 2^128 - 1: the same floor
  return values;
}();

// c[first] + w (c[first + 2] + w (c[first + 4] + ...)).
uint128 every_other_term(uint128 w, std::size_t first) {
  std::size_t j = inverse_odd.size() - 2 + first;
  uint128 sum = inverse_odd[j];
  while (j >= first + 2) {
    j -= 2;
    sum = inverse_odd[j] + multiply_high(w, sum);
  }
  return sum;
}

// atan u for 0 < u <= 1/16 + 2^-60: u (1 - z (1/3 - z/5 + z^2/7 - ...)) with z = u^2 <= 2^-8, to
// z^16/33, the terms left out below 2^-131; the series' odd and even terms as two chains of
// w = z^2 side by side. Within 2^-125 relative.
WideValue atan_series(WideValue u) {
  const int scale = -128 - u.exponent;  // u = significand 2^-(128 + scale), scale >= 3
  const uint128 z = 2 * scale < 128 ? multiply_high(u.significand, u.significand) >> (2 * scale) : 0;
  const uint128 w = multiply_high(z, z);
  const uint128 tail = multiply_high(z, every_other_term(w, 0) - multiply_high(z, every_other_term(w, 1)));
  return normalized(u.significand - multiply_high(u.significand, tail), u.exponent);
}

}  // namespace

double atan_over_double(double x) { return evaluate(x); }

// atan x over integers, t = |x| = m 2^e, with c = i/8 the nearest to t or to 1/t:
//   t <= 1:  atan t = atan c + atan u,          u = (t - c)/(1 + t c) = (8m - i 2^-e)/(8 2^-e + i m)
//   t > 1:   atan t = pi/2 - atan c + atan u,   u = (c t - 1)/(t + c) = (i m - 2^(3-e))/(8m + i 2^-e)
// (for t > 16, c = 0 and u = -1/t): |u| <= 1/16, a quotient of exact integers below 2^63. With
// c = 0 and t <= 1 the result is atan u itself; otherwise atan c (or pi/2 - atan c) + atan u is
// summed with 127 fraction bits, and it is at least atan(1/16) > 2^-4.01: the truncations, a few
// units of 2^-127, make less than 2^-121 relative.
WideResult atan_over_integers(Real x) {
  const Real::Fields fields = x.fields();
  const Real t = abs(x);
  const std::uint64_t m = fields.significand;
  const int e = fields.exponent;  // -59 <= e: t >= 2^-20
  bool u_negative;
  WideValue u;
  uint128 base;
  if (t <= Real(1)) {
    const int shift = -(e + 3);  // 8t = m 2^-shift, shift in 36 .. 56
    const std::uint64_t i = (m + (std::uint64_t{1} << (shift - 1))) >> shift;
    if (i == 0) return {x.is_negative(), atan_series({uint128{m} << 88, e - 88})};
    const std::uint64_t power = std::uint64_t{1} << -e;
    const auto numerator = static_cast<std::int64_t>(8 * m) - static_cast<std::int64_t>(i * power);
    if (numerator == 0) return {x.is_negative(), normalized(atan_eighths[i], -127)};  // t = c
    u_negative = numerator < 0;
    u = quotient(normalized(static_cast<std::uint64_t>(u_negative ? -numerator : numerator), 0),
                 normalized(8 * power + i * m, 0));
    base = atan_eighths[i];
  } else if (t > Real(16)) {
    u_negative = true;
    u = quotient(normalized(1, 0), normalized(m, e));
    base = cos_detail::half_pi;
  } else {
    const std::uint64_t twice = (std::uint64_t{1} << (4 - e)) / m;  // floor(16/t)
    const std::uint64_t i = (twice + 1) / 2;                           // the nearest to 8/t
    const auto numerator = static_cast<std::int64_t>(i * m) - static_cast<std::int64_t>(std::uint64_t{1} << (3 - e));
    base = cos_detail::half_pi - atan_eighths[i];
    if (numerator == 0) return {x.is_negative(), normalized(base, -127)};
    u_negative = numerator < 0;
    u = quotient(normalized(static_cast<std::uint64_t>(u_negative ? -numerator : numerator), 0),
                 normalized(8 * m + i * (std::uint64_t{1} << -e), 0));
  }
  const WideValue atan_u = atan_series(u);
  const int shift = -127 - atan_u.exponent;  // at least 4: |atan u| < 2^-4
  const uint128 fixed = shift < 128 ? atan_u.significand >> shift : 0;
  return {x.is_negative(), normalized(u_negative ? base - fixed : base + fixed, -127)};
}

}  // namespace functions_detail

Real atan(Real x) {
  const double value = real_internals::Access::value(x);
  if (real_internals::Access::value(abs(x)) < 0x1p-20) return x;
  if (const double result = functions_detail::evaluate(value); functions_detail::clear_of_halfway(result, functions_detail::atan_doubt)) {
    return real_internals::round_to_real(result);
  }
  return functions_detail::round_wide(functions_detail::atan_over_integers(x));
}

}  // namespace real
