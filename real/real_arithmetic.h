#pragma once
// + - * / of Real: one hardware operation on the doubles and the one rounding of its result
// (real_internals.h), and an exact path where the hardware result is not the rule's.
// Included by real.h. All inline, the exact paths too, in branches marked unlikely: a call in the
// programs' inner loops would make the compiler keep their values in memory around it.
//
// + and -: the rule forms the sum of the larger operand and the smaller one truncated to the
// larger one's 48-bit grid (its 40 bits and 8 guard bits), then rounds it. The hardware sum is
// taken at once and rounded; beside it two tests, either of which shows that this is the rule's
// result: the exponents differ by at most 8 (nothing of the smaller operand lies below the grid,
// so the hardware sum is exact), or the hardware sum lies clear of the few patterns where
// rounding it and the rule can differ (sum_rounds_as_rule). Together they feed one branch that
// the programs' data does not mispredict; otherwise the exact path truncates first.
//
// * and /: the hardware result is the exact one rounded to 53 bits, and rounding that to 40 bits
// is the rule's result unless it landed exactly on a 40-bit halfway point: then the exact value
// may lie below it, and integer arithmetic on the significands decides.

#include <algorithm>
#include <cstdint>

namespace real {
namespace real_internals {

// The Real fields of a double holding a Real: its 40-bit significand.
constexpr std::uint64_t significand_of(double x) {
  return ((pattern_of(x) & double_fraction_mask) >> dropped_bits) | (double_hidden_bit >> dropped_bits);
}

// x + y by the rule's steps, when the tests in add below cannot show the hardware sum's rounding
// to be the rule's. Each operand is truncated to the other's 48-bit grid (its 40 bits and 8 guard
// bits): the larger one loses nothing that way, its bits lying above the smaller one's grid, so
// this truncates the smaller operand without a branch on which one it is, which the programs'
// data would mispredict. The sum of the truncated operands has at most 49 bits: the hardware sum
// is exact.
// The count of low bits cleared from x is ey - ex + 13 - 8 (at least 0), at most 52 so that the
// exponent stays: when nothing of x reaches y's grid (ey - ex >= 48), x keeps its leading bit
// alone, 2^-48 of y's size or less, and the rounded sum is y all the same (a halfway bit of 0
// for x > 0; for x < 0 ones from the halfway bit down, which round back up to y). A zero
// operand is cleared and keeps the other whole.
inline Real add_exactly(double x, double y) {
#if REAL_SSE2
  // On the vector registers: x or y is mostly the running value (x = x + h), and a detour
  // through a general register would put two slow moves on its chain. The exponents are small
  // numbers in the lowest 16-bit lane, the other lanes 0, so that saturating 16-bit steps give
  // the 64-bit shift counts.
  const __m128i exponents = _mm_set1_epi64x(static_cast<long long>(double_exponent_mask));
  const __m128i offset = _mm_cvtsi32_si128(dropped_bits - guard_bits);
  const __m128i most = _mm_cvtsi32_si128(double_fraction_bits);
  const __m128i ones = _mm_set1_epi64x(-1);
  const __m128i vx = as_vector(x);
  const __m128i vy = as_vector(y);
  const __m128i ex = _mm_srli_epi64(_mm_and_si128(vx, exponents), double_fraction_bits);
  const __m128i ey = _mm_srli_epi64(_mm_and_si128(vy, exponents), double_fraction_bits);
  // max(other - max(own - 5, 0), 0), then at most 52.
  const auto kept = [&](__m128i own, __m128i other) {
    return _mm_sll_epi64(ones, _mm_min_epi16(_mm_subs_epu16(other, _mm_subs_epu16(own, offset)), most));
  };
  const double tx = as_double(_mm_and_si128(vx, kept(ex, ey)));
  const double ty = as_double(_mm_and_si128(vy, kept(ey, ex)));
#else
  const std::int64_t ex = exponent_field(x);
  const std::int64_t ey = exponent_field(y);
  const auto kept = [](std::int64_t own, std::int64_t other) {
    const std::int64_t count = other - std::max<std::int64_t>(own - (dropped_bits - guard_bits), 0);
    return ~std::uint64_t{0} << std::clamp<std::int64_t>(count, 0, double_fraction_bits);
  };
  const double tx = double_of(pattern_of(x) & kept(ex, ey));
  const double ty = double_of(pattern_of(y) & kept(ey, ex));
#endif
  return round_to_real(tx + ty);
}

// The hardware sum s = x + y is the exact sum S rounded to 53 bits, and rounding s to 40 bits is
// the rule's result unless s lies within one unit g of the larger operand's 48-bit grid below a
// 40-bit halfway point H, or on it. For: with exponents at most 8 apart S is exact. Otherwise
// the rule rounds S_t, the larger operand plus the smaller one truncated to that grid, which lies
// within g of S towards the larger operand, on the grid; every halfway point of the binades S
// can reach (the larger operand's and the two beside it) lies on the grid too. So no halfway
// point lies strictly between S and S_t, and the two round alike but where S_t = H while S lies
// on the smaller side of H (the smaller operand taking away: the rule rounds up, S down), or
// where s landed on H while S lies below it. In the pattern of s, g is 16, 32 or 64 units (the
// larger operand's binade being that of s, the one below or the one above): the test is the low
// 13 bits against 0x1000 - 64 .. 0x1000, a zone that about 1 sum in 126 falls in.
inline bool sum_rounds_as_rule(double sum) {
  constexpr std::uint64_t zone = 64;
  return (pattern_for_test(sum) & dropped_mask) - (halfway_bit - zone) > zone;
}

inline Real add(double x, double y) {
#if REAL_SSE2
  // Copies for the exact path, taken beside the sum: so the sum may replace x in its register,
  // and no register move lies on the chain of a running value.
  double x_kept = x;
  double y_kept = y;
  asm("" : "+x"(x_kept), "+x"(y_kept));
#else
  const double x_kept = x;
  const double y_kept = y;
#endif
  const double sum = x + y;
  constexpr std::uint64_t window = std::uint64_t{guard_bits} << 53;
  const bool close = (pattern_for_test(x) << 1) - (pattern_for_test(y) << 1) + window < 2 * window;
  bool either = rounds_within_range(sum) & (close | sum_rounds_as_rule(sum));
#if REAL_SSE2
  asm("" : "+r"(either));  // one branch for both tests: either alone would be mispredicted
#endif
  if (either) [[likely]] return Access::make(rounded(sum));
  return add_exactly(x_kept, y_kept);
}

// Whether a hardware product or quotient lies exactly on a 40-bit halfway point.
constexpr bool on_halfway(double x) { return (pattern_for_test(x) & dropped_mask) == halfway_bit; }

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

}  // namespace real
