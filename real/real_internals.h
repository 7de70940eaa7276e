#pragma once
// What the arithmetic knows of a Real's inside and the programs must not touch: the unchecked
// construction from a double, the double's bit fields, and the one rounding every result ends in.
// Included by real.h, after the class, for its inline operations; nothing outside real/ and its
// tests uses it.
//
// A Real is held as the double of the same value. A double has 52 fraction bits, a Real 39: the
// lowest 13 bits of the double's pattern are 0, and the exponent field is the Real's biased
// exponent moved by 1023 - 129. Every magnitude of a Real, and every product or quotient of two,
// lies far inside the double's normal range.
//
// On x86-64 the rounding adds and masks on the value's own vector register (SSE2), and the
// truncation of the exact addition path is done there too; elsewhere, or when built with
// REAL_PORTABLE, the same steps run on the bit pattern in plain C++. Both give the same bits.

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

#if defined(__SSE2__) && !defined(REAL_PORTABLE)
#define REAL_SSE2 1
#include <emmintrin.h>
#endif

namespace real {

namespace real_internals {

__extension__ typedef unsigned __int128 uint128;

constexpr int double_fraction_bits = 52;
constexpr int double_bias = 1023;
constexpr std::uint64_t double_fraction_mask = (std::uint64_t{1} << double_fraction_bits) - 1;
constexpr std::uint64_t double_hidden_bit = std::uint64_t{1} << double_fraction_bits;
constexpr std::uint64_t double_sign = std::uint64_t{1} << 63;
constexpr std::uint64_t double_exponent_mask = std::uint64_t{0x7FF} << double_fraction_bits;
// Fraction bits of a double below those of a Real.
constexpr int dropped_bits = 13;
// The lowest of them, the halfway bit: the one bit the rounding looks at.
constexpr std::uint64_t halfway_bit = std::uint64_t{1} << (dropped_bits - 1);
constexpr std::uint64_t dropped_mask = (std::uint64_t{1} << dropped_bits) - 1;
// The 8 guard bits of the addition's working significand (40 + 8 = 48 bits).
constexpr int guard_bits = 8;

// The smallest magnitude of a Real, and the least above the largest.
constexpr double smallest = 0x1p-128;
constexpr double beyond_largest = 0x1p127;

constexpr std::uint64_t pattern_of(double x) { return std::bit_cast<std::uint64_t>(x); }
constexpr double double_of(std::uint64_t pattern) { return std::bit_cast<double>(pattern); }

// The biased exponent field of a double (0 for 0), the sign left out.
constexpr std::int64_t exponent_field(double x) { return static_cast<std::int64_t>((pattern_of(x) << 1) >> 53); }

// The unchecked way in and out of a Real.
struct Access {
  static constexpr Real make(double value) { return Real(value, 0); }
  static constexpr double value(Real x) { return x.value_; }
};

#if REAL_SSE2
// The double's register seen as a vector and back, moving nothing, so that the value never
// leaves its register (a cast through memory or a general register costs cycles on the chain
// of dependent operations): an empty tie one way (the intrinsic would clear the upper half),
// the lower half taken the other.
inline __m128i as_vector(double x) {
#if defined(__clang__)
  return _mm_castpd_si128(_mm_set_sd(x));  // clang takes no tie between these types, and sees
                                           // that the upper half is never used
#else
  __m128i v;
  asm("" : "=x"(v) : "0"(x));
  return v;
#endif
}
inline double as_double(__m128i v) { return _mm_cvtsd_f64(_mm_castsi128_pd(v)); }
#endif

// The pattern of a value for a test in a general register. On x86-64 moved there by an explicit
// instruction: the compiler then keeps the value itself in its vector register, instead of
// carrying it in a general register and moving it back for every operation of the chain.
constexpr std::uint64_t pattern_for_test(double x) {
#if REAL_SSE2
  if (!std::is_constant_evaluated()) {
    std::uint64_t pattern;
    asm("movq %1, %0" : "=r"(pattern) : "x"(x));
    return pattern;
  }
#endif
  return pattern_of(x);
}

// The rounding of a double to 40 significant bits by its halfway bit alone: half a unit of the
// 40th bit added to the magnitude, the lower bits cleared; a carry moves into the exponent by
// itself. A halfway case therefore goes away from zero, and any lower bits (which an exact
// value truncated or rounded to 53 bits may hold) do not matter.
constexpr double rounded(double x) {
#if REAL_SSE2
  if (!std::is_constant_evaluated()) {
    const __m128i half = _mm_set1_epi64x(static_cast<long long>(halfway_bit));
    const __m128d kept = _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(~dropped_mask)));
    return as_double(_mm_castpd_si128(_mm_and_pd(_mm_castsi128_pd(_mm_add_epi64(as_vector(x), half)), kept)));
  }
#endif
  return double_of((pattern_of(x) + halfway_bit) & ~dropped_mask);
}

// Whether x rounds to a magnitude within the range, tested on x itself: the rounding moves the
// pattern by less than half a unit of the 40th bit, so the bounds are moved by that. As one
// unsigned comparison of the magnitude's pattern (shifted left past the sign), the test is off
// the chain of dependent operations (it only feeds a branch) and short.
constexpr bool rounds_within_range(double x) {
  constexpr std::uint64_t lowest = (std::bit_cast<std::uint64_t>(smallest) - halfway_bit) << 1;
  constexpr std::uint64_t beyond = (std::bit_cast<std::uint64_t>(beyond_largest) - halfway_bit) << 1;
  return (pattern_for_test(x) << 1) - lowest < beyond - lowest;
}

// A rounded value outside the range: above it stops with 205; below it (0 included) is 0.
constexpr bool above_range(double rounded_value) {
  return rounded_value >= beyond_largest || rounded_value <= -beyond_largest;
}
constexpr Real out_of_range(double rounded_value) {
  if (above_range(rounded_value)) runtime_error(real_overflow);
  return Real();
}

// The one rounding of a result: x holds the exact result, or one that agrees with it down to the
// halfway bit of its 40 bits (a normal, finite double; see exact_double for values far outside
// the range of Real).
constexpr Real round_to_real(double x) {
  if (!rounds_within_range(x)) [[unlikely]] return out_of_range(rounded(x));
  return Access::make(rounded(x));
}

// The double (-1)^negative * wide * 2^exponent, exact for wide in [2^40, 2^41): a significand and
// its halfway bit. An exponent far outside the range of Real is brought nearer, still outside.
constexpr double exact_double(bool negative, int exponent, std::uint64_t wide) {
  int top = exponent + 40;  // the exponent of the leading bit
  if (top > 200) top = 200;
  if (top < -200) top = -200;
  return double_of((negative ? double_sign : 0) | (static_cast<std::uint64_t>(top + double_bias) << double_fraction_bits) |
                   ((wide << (dropped_bits - 1)) & double_fraction_mask));
}

// The one rounding of a result held as an integer significand of up to 128 bits (from_fields,
// ratio, the decimal reading, the cosine's integer path): the Real nearest to (-1)^negative *
// significand * 2^exponent, significand != 0, halfway cases away from zero. The significand is
// cut to its leading 41 bits, the 40 kept and the halfway bit: that bit alone decides, so the
// bits below it may be dropped. nullopt above the range, for the decimal reading, which reports
// it as its own error; 0 below it.
constexpr std::optional<Real> round_wide(bool negative, int exponent, uint128 significand) {
  constexpr int kept_bits = Real::significand_bits + 1;
  const auto high = static_cast<std::uint64_t>(significand >> 64);
  const auto low = static_cast<std::uint64_t>(significand);
  const int length = high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
  const uint128 wide = length > kept_bits ? significand >> (length - kept_bits) : significand << (kept_bits - length);
  const double x = exact_double(negative, exponent + length - kept_bits, static_cast<std::uint64_t>(wide));
  if (!rounds_within_range(x) && above_range(rounded(x))) return std::nullopt;
  return round_to_real(x);
}

// round_wide for every other result: above the range stops with 205.
constexpr Real round_wide_to_real(bool negative, int exponent, uint128 significand) {
  const std::optional<Real> result = round_wide(negative, exponent, significand);
  if (!result) runtime_error(real_overflow);
  return *result;
}

}  // namespace real_internals
}  // namespace real
