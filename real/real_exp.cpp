// exp x. Below 2^-42 in magnitude the result is 1: exp x lies within 2^-41.9 of 1, and the
// halfway points beside 1 are 1 - 2^-41 and 1 + 2^-40. From 89 on it is above the range (205),
// up to -90 below it (0); in between the rounding decides.

#include <array>
#include <cstddef>
#include <cstdint>

#include "real/real_function_tables.h"
#include "real/real_functions.h"
#include "real/real_functions_detail.h"

namespace real {
namespace functions_detail {
namespace {

// exp x over double: x = k ln2/128 + r, |r| <= ln2/256, exp x = 2^(k >> 7) * 2^((k & 127)/128)
// * exp r, the middle factor from exp_table (two parts), exp r - 1 = q by its Taylor series to
// r^5/5!, evaluated by Estrin's scheme: r + r^2 ((1/2 + r/6) + r^2 (1/24 + r/120)).
//
// The error, with u = 2^-53, the argument having |x| < 89, so |k| < 2^14.01:
// - r. k ln2/128 is split as k * ln2_128_high, exact (the high part has 38 bits), and
//   k * ln2_128_low. x - k * ln2_128_high is exact: for k != 0, |x| >= 2^-9, so x lies on the
//   grid of 2^-48, as does the product, and the difference is below 2^-8. What remains rounds
//   twice (the product by 2^-85, the difference by half a unit of r, 2^-62), and the two parts
//   miss ln2/128 by 2^-99, so r errs by less than 2^-61.9 absolute: exp r by that relative.
// - q. The terms left out are below r^6/6! * 1.01 < 2^-60.6 (|r| < 0.00271); the roundings of
//   the scheme, r^2/2 errs by 3 u relative (2^-69.5), and the last addition by half a unit of
//   q, 2^-62: q errs by less than 2^-60.2.
// - the result t_high + (t_low + t_high q): the product and the inner sum round by 2^-60.5 and
//   2^-61.5, the table by 2^-106, t_high q carries q's error times 2: before the last addition
//   less than 2^-58.3 in all, 0.013 units of a result at least 1 (0.008 where it is below 1,
//   j = 0, in units of 2^-53); the last addition rounds by half a unit. Scaling by 2^(k >> 7)
//   is exact.
// In all below 0.52 units (exp_error).
[[gnu::always_inline]] inline double evaluate(double x) {
  constexpr double k_per_x = 0x1.71547652b82fep+7;     // 128/ln2
  constexpr double ln2_128_high = 0x1.62e42fefap-8;    // ln2/128 to 38 bits
  constexpr double ln2_128_low = 0x1.cf79abc9e3b3ap-47;
  constexpr double integer_shift = 0x1.8p52;           // adding it rounds to an integer
  const double shifted = x * k_per_x + integer_shift;
  const double k = shifted - integer_shift;
  const double r = (x - k * ln2_128_high) - k * ln2_128_low;
  const double r2 = r * r;
  const double q = r + r2 * ((0.5 + r * (1 / 6.0)) + r2 * (1 / 24.0 + r * (1 / 120.0)));
  // k in the low bits of shifted's pattern: its low 7 bits index the table, the rest, moved to
  // the exponent field (modulo 2^64, so that a negative k works), scales.
  const std::uint64_t pattern = real_internals::pattern_of(shifted);
  const DoublePair& t = exp_table[pattern & 127];
  const double value = t.high + (t.low + t.high * q);
  constexpr std::uint64_t exponent_bits = ~((std::uint64_t{1} << 52) - 1);
#if REAL_SSE2
  // On the vector registers: a detour of the value through a general register would lengthen
  // the chain by two moves.
  using namespace real_internals;
  const __m128i scale = _mm_and_si128(_mm_slli_epi64(as_vector(shifted), 45), _mm_set1_epi64x(static_cast<long long>(exponent_bits)));
  return as_double(_mm_add_epi64(as_vector(value), scale));
#else
  return real_internals::double_of(real_internals::pattern_of(value) + ((pattern << 45) & exponent_bits));
#endif
}

// 128-bit constants: floor(log2(e) * 2^127) and floor(ln2 * 2^128).
constexpr uint128 log2_e = uint128{0xb8aa3b295c17f0bbu} << 64 | 0xbe87fed0691d3e88u;
constexpr uint128 ln2 = uint128{0xb17217f7d1cf79abu} << 64 | 0xc9e3b39803f2f6afu;

// floor(2^128 / k!) for k = 2 .. 31: each from the one before by an exact integer division.
constexpr std::array<uint128, 30> inverse_factorials = [] {
  std::array<uint128, 30> values{};
  values[0] = uint128{1} << 127;
  for (unsigned k = 3; k <= 31; ++k) values[k - 2] = values[k - 3] / k;
  return values;
}();

}  // namespace

double exp_over_double(double x) { return evaluate(x); }

// exp x over integers: x log2(e) = k + f with 0 <= f < 1 from the 40-bit significand times
// log2(e) to 127 bits, then exp x = 2^k * exp(f ln2) with exp g = 1 + g + g^2 (1/2! + g/3! +
// ... + g^29/31!) for 0 <= g < ln2, whose terms left out are below 2^-130.
//
// The error: log2(e)'s truncation and the shift's, 2^-127 relative and 2^-128, make f err by less
// than 2^-119.9 (|x log2(e)| < 130), which moves the result by 2^-120.4 relative; g's and
// the series' truncations (each step of the scheme loses less than 3 units of 2^-128, and
// carries the error before it times g < 0.7) are below 30 units of 2^-128 of a result at least
// 1. In all below 2^-120 relative. Every truncation takes away, so 1 + tail stays below 2.
WideResult exp_over_integers(Real x) {
  const Real::Fields fields = x.fields();  // |x| = m 2^e, 2^-42 <= |x| < 90: -81 <= e <= -33
  // m * log2_e as three 64-bit words, then y * 2^128 = m * log2_e * 2^(e + 1): shifted right by
  // 32 .. 80 bits, an integer part below 2^8 above 128 fraction bits.
  const uint128 low_product = uint128{fields.significand} * static_cast<std::uint64_t>(log2_e);
  const uint128 high_product = uint128{fields.significand} * static_cast<std::uint64_t>(log2_e >> 64);
  const uint128 middle = (low_product >> 64) + static_cast<std::uint64_t>(high_product);
  const auto word0 = static_cast<std::uint64_t>(low_product);
  const auto word1 = static_cast<std::uint64_t>(middle);
  const auto word2 = static_cast<std::uint64_t>(high_product >> 64) + static_cast<std::uint64_t>(middle >> 64);
  const int shift = -(fields.exponent + 1);
  // Bits shift .. shift + 127 of the product are the fraction, the bits above the integer part.
  uint128 fraction;
  std::uint64_t whole;
  if (shift < 64) {
    fraction = (uint128{word2} << (128 - shift)) | (uint128{word1} << (64 - shift)) | (word0 >> shift);
    whole = word2 >> shift;
  } else {  // |x| < 2^-25: no integer part
    fraction = (uint128{word2} << (128 - shift)) | (word1 >> (shift - 64));
    whole = 0;
  }
  auto k = static_cast<int>(whole);
  if (fields.negative) {  // -(whole + fraction) = -(whole + 1) + (1 - fraction)
    k = -k;
    if (fraction != 0) {
      --k;
      fraction = uint128{0} - fraction;
    }
  }

  const uint128 g = multiply_high(fraction, ln2);
  uint128 sum = inverse_factorials.back();
  for (std::size_t i = inverse_factorials.size() - 1; i-- > 0;) sum = inverse_factorials[i] + multiply_high(g, sum);
  const uint128 tail = g + multiply_high(multiply_high(g, g), sum);  // exp g - 1, below 1
  return {false, {(uint128{1} << 127) | (tail >> 1), k - 127}};
}

}  // namespace functions_detail

Real exp(Real x) {
  const double value = real_internals::Access::value(x);
  const double magnitude = real_internals::Access::value(abs(x));
  if (magnitude < 0x1p-42) return Real(1);
  if (value >= 89) runtime_error(real_overflow);
  if (value <= -90) return Real();
  if (const double result = functions_detail::evaluate(value); functions_detail::clear_of_halfway(result, functions_detail::exp_doubt)) {
    return real_internals::round_to_real(result);
  }
  return functions_detail::round_wide(functions_detail::exp_over_integers(x));
}

}  // namespace real
