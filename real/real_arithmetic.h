#pragma once
// + - * / of Real: one hardware operation on the doubles and the one rounding of its result
// (real_internals.h), and an exact path where the hardware result is not the rule's.
// Included by real.h. All inline, the exact paths too, in branches marked unlikely: a call in the
// programs' inner loops would make the compiler keep their values in memory around it.
//
// + and -: the rule forms the sum of the larger operand and the smaller one truncated to the
// larger one's 48-bit grid (its 40 bits and 8 guard bits), then rounds it. When the exponents
// differ by at most 8, nothing of the smaller operand lies below that grid and the sum has at
// most 49 bits: the hardware sum is exact, and rounding it is the rule's result; a zero operand
// makes it exact too. Otherwise the smaller operand is truncated first; the sum is then exact.
//
// * and /: the hardware result is the exact one rounded to 53 bits, and rounding that to 40 bits
// is the rule's result unless it landed exactly on a 40-bit halfway point: then the exact value
// may lie below it, and integer arithmetic on the significands decides.

#include <cstdint>

namespace rt {
namespace real_internals {

// The Real fields of a double holding a Real: its 40-bit significand.
constexpr std::uint64_t significand_of(double x) {
  return ((pattern_of(x) & double_fraction_mask) >> dropped_bits) | (double_hidden_bit >> dropped_bits);
}

// small truncated to big's 48-bit grid, where big's exponent exceeds small's by shift (8 < shift
// < 48): the lowest shift - 8 of small's 40 bits are cleared.
inline double truncated_to_grid(double small, double big, std::int64_t shift) {
#if REAL_SSE2
  // On the vector registers: big is mostly the running value (x = x + h), and a detour through a
  // general register would put two slow moves on its chain.
  (void)shift;
  const __m128i exponents = _mm_set1_epi64x(static_cast<long long>(double_exponent_mask));
  const __m128i offset = _mm_set1_epi64x(static_cast<long long>(static_cast<std::uint64_t>(dropped_bits - guard_bits)
                                                                << double_fraction_bits));
  const __m128i small_bits = as_vector(small);
  // (big's exponent - small's + dropped - guard) in the exponent field, moved down: the count.
  __m128i lowered = _mm_sub_epi64(_mm_and_si128(small_bits, exponents), offset);
  asm("" : "+x"(lowered));  // formed apart, so that big meets it in one subtraction
  const __m128i count = _mm_srli_epi64(_mm_sub_epi64(_mm_and_si128(as_vector(big), exponents), lowered), double_fraction_bits);
  const __m128i kept = _mm_sll_epi64(_mm_set1_epi64x(-1), count);
  return as_double(_mm_and_si128(small_bits, kept));
#else
  (void)big;
  return double_of(pattern_of(small) & (~std::uint64_t{0} << (shift - guard_bits + dropped_bits)));
#endif
}

// x + y by the rule's steps, when the window test below has failed: a zero operand leaves the
// sum exact, otherwise the smaller operand is truncated first (which clears nothing when the
// exponents differ by 8).
inline Real add_exactly(double x, double y, double sum) {
  const std::int64_t ex = exponent_field(x);
  const std::int64_t ey = exponent_field(y);
  if (ex == 0 || ey == 0) return round_to_real(sum);
  const double big = ex > ey ? x : y;
  const double small = ex > ey ? y : x;
  const std::int64_t shift = ex > ey ? ex - ey : ey - ex;
  if (shift >= 40 + guard_bits) return Access::make(big);  // nothing of small reaches the grid
  return round_to_real(big + truncated_to_grid(small, big, shift));
}

// The window test: the magnitudes' patterns (shifted left past the sign) differ by less than 8
// binades' worth of pattern. Their difference is the exponents' difference d in the exponent
// field plus that of the fractions, less than one unit of it: so the test passes only for
// |d| <= 8 (and fails for some |d| = 8), in one subtraction and one unsigned comparison.
// With it, x within 2^-72 .. 2^117 keeps the result in range, so that the sum itself needs no
// test: both operands then lie within 2^-80 .. 2^125, and so the sum is 0 or a multiple of 2^-119
// (2^-80 with its 39 bits below), and below 2^126 in magnitude, rounding included.
inline Real add(double x, double y) {
  const double sum = x + y;
  constexpr std::uint64_t window = std::uint64_t{guard_bits} << 53;
  constexpr std::uint64_t lowest = std::uint64_t{double_bias - 72} << 53;
  constexpr std::uint64_t beyond = std::uint64_t{double_bias + 117} << 53;
  const std::uint64_t ux = pattern_of(x) << 1;
  const std::uint64_t uy = pattern_of(y) << 1;
  if (ux - uy + window < 2 * window && ux - lowest < beyond - lowest) [[likely]] return Access::make(rounded(sum));
  return add_exactly(x, y, sum);
}

// Whether a hardware product or quotient lies exactly on a 40-bit halfway point.
constexpr bool on_halfway(double x) { return (pattern_of(x) & dropped_mask) == halfway_bit; }

// The double just below a halfway point in magnitude: it rounds towards zero.
constexpr double below(double halfway) { return double_of(pattern_of(halfway) - 1); }

// x * y, whose hardware product landed on a halfway point: the exact product of the 40-bit
// significands, below 2^80, beside that point's 53-bit significand.
inline Real multiply_exactly(double x, double y, double product) {
  const uint128 exact = uint128{significand_of(x)} * significand_of(y);
  const std::uint64_t point = (pattern_of(product) & double_fraction_mask) | double_hidden_bit;
  const int scale = (exact >> 79) != 0 ? 27 : 26;  // point * 2^scale is of exact's size
  return round_to_real(exact < (uint128{point} << scale) ? below(product) : product);
}

// x / y, whose hardware quotient landed on a halfway point. The exact quotient of 40-bit
// significands never lies on one (it would need more than 40 bits in the dividend), so it lies
// below the point when sa / sb < point * 2^-52 (or 2^-53 when sa < sb).
inline Real divide_exactly(double x, double y, double quotient) {
  const std::uint64_t sa = significand_of(x);
  const std::uint64_t sb = significand_of(y);
  const std::uint64_t point = (pattern_of(quotient) & double_fraction_mask) | double_hidden_bit;
  const int scale = sa >= sb ? 52 : 53;
  return round_to_real((uint128{sa} << scale) < uint128{point} * sb ? below(quotient) : quotient);
}

}  // namespace real_internals

inline Real operator+(Real a, Real b) {
  using real_internals::Access;
  return real_internals::add(Access::value(a), Access::value(b));
}

inline Real operator-(Real a, Real b) {
  using real_internals::Access;
  return real_internals::add(Access::value(a), -Access::value(b));  // -0 for b = 0 sums exactly
}

inline Real operator*(Real a, Real b) {
  using real_internals::Access;
  const double x = Access::value(a);
  const double y = Access::value(b);
  const double product = x * y;
  if (real_internals::on_halfway(product)) [[unlikely]] return real_internals::multiply_exactly(x, y, product);
  return real_internals::round_to_real(product);
}

inline Real operator/(Real a, Real b) {
  using real_internals::Access;
  const double x = Access::value(a);
  const double y = Access::value(b);
  if (y == 0) [[unlikely]] runtime_error(division_by_zero);
  const double quotient = x / y;
  if (real_internals::on_halfway(quotient)) [[unlikely]] return real_internals::divide_exactly(x, y, quotient);
  return real_internals::round_to_real(quotient);
}

}  // namespace rt
