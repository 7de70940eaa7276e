#pragma once
// Real: the 40-bit floating-point type in which all the programs compute.
//
// Value: (-1)^s * 2^(e - 129) * (1 + f / 2^39) for a biased exponent e of 1..255 and a 39-bit
// fraction f; e = 0 is the value 0 (never negative). Range 2^-128 .. 2^126 * (2 - 2^-39).
// Every + - * / is rounded to 40 significant bits, halfway cases away from zero; a result above
// the largest Real stops with 205, one below the smallest positive Real becomes 0, a division by
// zero stops with 200 (runtime_error.h).
//
// In memory a Real is one 64-bit word laid out as the six-byte form read as a little-endian
// number with the exponent moved to the top: bit 47 the sign, bits 39..46 e, bits 0..38 f.
// So two magnitudes compare as integers, and zero is the word 0.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>

#include "runtime_error.h"

namespace rt {

class Real {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  static constexpr int exponent_bias = 129;
  static constexpr int fraction_bits = 39;
  static constexpr int significand_bits = 40;
  static constexpr std::uint64_t hidden_bit = std::uint64_t{1} << fraction_bits;
  static constexpr std::uint64_t fraction_mask = hidden_bit - 1;
  static constexpr std::uint64_t magnitude_mask = (std::uint64_t{1} << 47) - 1;
  static constexpr std::uint64_t sign_bit = std::uint64_t{1} << 47;

  constexpr Real() = default;  // 0

  // Exact: every 32-bit integer has at most 32 significant bits.
  constexpr explicit Real(std::int32_t value);

  // The Real nearest to num / den (den != 0), ties away from zero; for constants such as
  // Real::ratio(71, 10). Exact rational arithmetic, usable at compile time.
  static constexpr Real ratio(std::int64_t num, std::int64_t den);

  // The six-byte form: byte 0 the biased exponent, bytes 1..5 the fraction, least significant
  // byte first, with the sign in the top bit of byte 5. An exponent byte of 0 reads as 0.
  static constexpr Real from_bytes(const Bytes& bytes);
  constexpr Bytes to_bytes() const;

  // The value as (-1)^negative * significand * 2^exponent with significand in [2^39, 2^40);
  // zero has significand 0. from_fields takes a significand in that range and an exponent that
  // keeps the value within the range of Real (no rounding, no checks).
  struct Fields {
    bool negative;
    int exponent;
    std::uint64_t significand;
  };
  constexpr Fields fields() const;
  static constexpr Real from_fields(bool negative, int exponent, std::uint64_t significand);
  // The rounding of an exactly known value to 40 bits: `wide`, in [2^40, 2^41), holds the
  // significand and the bit below it (all lower bits of the value dropped), the value being
  // (-1)^negative * wide * 2^(exponent - 1). That bit alone decides, a tie going away from zero;
  // a carry into a new top bit raises the exponent. The range is the caller's to check.
  static constexpr Fields round_wide(bool negative, int exponent, std::uint64_t wide);

  static constexpr Real from_bits(std::uint64_t bits) { return Real(bits, 0); }
  constexpr std::uint64_t bits() const { return bits_; }

  constexpr bool is_zero() const { return bits_ == 0; }
  constexpr bool is_negative() const { return (bits_ & sign_bit) != 0; }
  constexpr int biased_exponent() const { return static_cast<int>((bits_ >> fraction_bits) & 0xFF); }

  // Nearest integer, halves away from zero; outside -2^31 .. 2^31 - 1 stops with 207.
  std::int32_t round_to_int() const;

  friend constexpr Real abs(Real x) { return from_bits(x.bits_ & magnitude_mask); }
  friend constexpr Real operator-(Real x) { return x.is_zero() ? x : from_bits(x.bits_ ^ sign_bit); }

  friend Real operator+(Real a, Real b);
  friend Real operator-(Real a, Real b);
  friend Real operator*(Real a, Real b);
  friend Real operator/(Real a, Real b);

  friend constexpr bool operator==(Real a, Real b) { return a.bits_ == b.bits_; }
  friend constexpr std::strong_ordering operator<=>(Real a, Real b) { return a.order_key() <=> b.order_key(); }

 private:
  static constexpr std::uint64_t exponent_unit = hidden_bit;  // 1 in the biased exponent field

  constexpr Real(std::uint64_t bits, int) : bits_(bits) {}
  // x + y on the bit forms (subtraction flips y's sign first).
  static Real add_bits(std::uint64_t x, std::uint64_t y);
  // The rounded result as the word sign * 2^47 + (biased exponent - 1) * 2^39 + significand, the
  // significand in [2^39, 2^40] so that a rounding carry moves into the exponent by itself;
  // stops with 205 above the range, gives 0 below it.
  static Real pack(std::int64_t word, std::uint64_t sign);
  constexpr std::int64_t order_key() const {
    const auto magnitude = static_cast<std::int64_t>(bits_ & magnitude_mask);
    return is_negative() ? -magnitude : magnitude;
  }

  std::uint64_t bits_ = 0;
};

constexpr Real::Fields Real::fields() const {
  if (is_zero()) return {false, 0, 0};
  return {is_negative(), biased_exponent() - exponent_bias - fraction_bits, (bits_ & fraction_mask) | hidden_bit};
}

constexpr Real Real::from_fields(bool negative, int exponent, std::uint64_t significand) {
  if (significand == 0) return Real();
  const auto biased = static_cast<std::uint64_t>(exponent + exponent_bias + fraction_bits);
  return from_bits((negative ? sign_bit : 0) | (biased << fraction_bits) | (significand & fraction_mask));
}

constexpr Real::Fields Real::round_wide(bool negative, int exponent, std::uint64_t wide) {
  std::uint64_t significand = (wide + 1) >> 1;
  if (significand >> significand_bits) {
    significand >>= 1;
    ++exponent;
  }
  return {negative, exponent, significand};
}

constexpr Real Real::from_bytes(const Bytes& bytes) {
  if (bytes[0] == 0) return Real();
  std::uint64_t low = 0;  // bytes 1..5: sign and fraction
  for (int i = 5; i >= 1; --i) low = (low << 8) | bytes[i];
  const std::uint64_t sign = (low >> 39) & 1;
  return from_bits((sign << 47) | (std::uint64_t{bytes[0]} << fraction_bits) | (low & fraction_mask));
}

constexpr Real::Bytes Real::to_bytes() const {
  Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(biased_exponent());
  std::uint64_t low = (bits_ & fraction_mask) | (is_negative() ? hidden_bit : 0);
  for (int i = 1; i <= 5; ++i, low >>= 8) bytes[i] = static_cast<std::uint8_t>(low);
  return bytes;
}

constexpr Real::Real(std::int32_t value) {
  if (value == 0) return;
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                     : static_cast<std::uint64_t>(value);
  // The leading bit moved up to the hidden bit's place in one shift: a loop here is not folded
  // away at run time, and Real(1) stands in inner loops.
  const int shift = std::countl_zero(magnitude) - (63 - fraction_bits);
  *this = from_fields(negative, -shift, magnitude << shift);
}

// The operations. All four form a 48-bit working significand (40 bits and 8 guard bits) and
// round it by adding half a unit of the 40th bit; they are inline because they are small and
// every program's inner loop is made of them, the error stops are out of line.

namespace real_detail {
__extension__ typedef unsigned __int128 uint128;

// The value, computed where it stands: without it the compiler may turn a choice between two
// computed values into a branch that computes only the chosen one.
template <class T>
inline T computed(T value) {
  asm volatile("" : "+r"(value));
  return value;
}
}  // namespace real_detail

inline Real Real::pack(std::int64_t word, std::uint64_t sign) {
  const std::int64_t exponent = (word - static_cast<std::int64_t>(sign)) >> fraction_bits;  // after rounding
  if (static_cast<std::uint64_t>(exponent - 1) >= 255) [[unlikely]] {
    if (exponent > 255) runtime_error(real_overflow);
    return Real();
  }
  return from_bits(static_cast<std::uint64_t>(word));
}

inline Real Real::add_bits(std::uint64_t x, std::uint64_t y) {
  const std::uint64_t mx = x & magnitude_mask;
  const std::uint64_t my = y & magnitude_mask;
  // The larger magnitude gives the sign and the exponent; the other is lined up with it. Chosen
  // plainly (the compiler branches): in the programs' loops the larger is mostly the same one,
  // the running sum, so the branch is well predicted, and masks or conditional moves are slower.
  const bool x_smaller = mx < my;
  const auto ex = static_cast<std::int64_t>(mx >> fraction_bits);
  const auto ey = static_cast<std::int64_t>(my >> fraction_bits);
  const std::int64_t shift = x_smaller ? ey - ex : ex - ey;
  const std::uint64_t big = x_smaller ? y : x;
  // A zero operand, or nothing of the smaller reaching the 48 bits: the larger is the sum.
  if (static_cast<std::int64_t>((mx - 1) | (my - 1) | static_cast<std::uint64_t>(47 - shift)) < 0) return from_bits(big);
  // The 48-bit working significands (the 40 bits over 8 guard bits). The smaller is shifted
  // right and the bits that fall out are dropped.
  constexpr std::uint64_t working_hidden_bit = hidden_bit << 8;
  const std::uint64_t wx = ((x & fraction_mask) << 8) | working_hidden_bit;
  const std::uint64_t wy = ((y & fraction_mask) << 8) | working_hidden_bit;
  const std::uint64_t w_big = x_smaller ? wy : wx;
  const std::uint64_t lined_up = (x_smaller ? wx : wy) >> shift;
  // Adding or subtracting is anyone's guess (random signs in a sum): both are formed and one is
  // chosen by a conditional move (real_detail::computed keeps the compiler from branching).
  const std::uint64_t with_sum = real_detail::computed(w_big + lined_up);
  const std::uint64_t with_difference = real_detail::computed(w_big - lined_up);
  const auto sum = static_cast<std::int64_t>(((x ^ y) & sign_bit) != 0 ? with_difference : with_sum);
  // Normalise the sum (below 2^49) to its leading bit at 48 and round at bit 9: a carry out of
  // the 48 bits thus drops the lowest bit before rounding, as it must. The sign and exponent ride
  // above the significand, so that one shift drops the guard bits and packs the result.
  // Short of a deep cancellation (a subtraction of near neighbours, rare) the leading bit is at
  // 46, 47 or 48, which two comparisons tell sooner than a count of leading zeros.
  std::int64_t left = (sum < std::int64_t{1} << 47) + (sum < std::int64_t{1} << 48);
  if (sum < std::int64_t{1} << 46) [[unlikely]] {
    if (sum == 0) return Real();
    left = 48 - (63 ^ __builtin_clzll(static_cast<std::uint64_t>(sum)));
  }
  const std::int64_t sign_and_exponent = (static_cast<std::int64_t>(big >> fraction_bits) - left) * (std::int64_t{1} << 48);
  return pack(((sum << left) + sign_and_exponent + 256) >> 9, big & sign_bit);
}

inline Real operator+(Real a, Real b) { return Real::add_bits(a.bits_, b.bits_); }
inline Real operator-(Real a, Real b) { return Real::add_bits(a.bits_, b.bits_ ^ Real::sign_bit); }

inline Real operator*(Real a, Real b) {
  const std::uint64_t ma = a.bits_ & Real::magnitude_mask;
  const std::uint64_t mb = b.bits_ & Real::magnitude_mask;
  if (static_cast<std::int64_t>((ma - 1) | (mb - 1)) < 0) return Real();  // a zero operand
  // Both significands at the top of 64 bits (the hidden bit at 63, over the exponent's lowest
  // bit): the high word of their product is the exact 80-bit product less its low 16 bits, with
  // its leading bit at 63 or 62.
  constexpr std::uint64_t top = std::uint64_t{1} << 63;
  const std::uint64_t sa = (a.bits_ << 24) | top;
  const std::uint64_t sb = (b.bits_ << 24) | top;
  const auto high = static_cast<std::uint64_t>((real_detail::uint128{sa} * sb) >> 64);
  // Cut to 48 bits, add half a unit of the 40th, drop the guard bits.
  // (A floor of a floor halved is the floor of the half, so the carry's shift may come first.)
  const int carry = static_cast<int>(high >> 63);
  const std::uint64_t rounded = ((high >> carry) + (std::uint64_t{1} << 22)) >> 23;
  const std::uint64_t sign = (a.bits_ ^ b.bits_) & Real::sign_bit;
  const auto exponent = static_cast<std::int64_t>((ma >> Real::fraction_bits) + (mb >> Real::fraction_bits)) -
                        Real::exponent_bias - 1 + carry;  // biased exponent - 1
  return Real::pack(exponent * static_cast<std::int64_t>(Real::exponent_unit) + static_cast<std::int64_t>(rounded | sign), sign);
}

inline Real operator/(Real a, Real b) {
  const std::uint64_t ma = a.bits_ & Real::magnitude_mask;
  const std::uint64_t mb = b.bits_ & Real::magnitude_mask;
  if (mb == 0) runtime_error(division_by_zero);
  if (ma == 0) return Real();
  // The significands as doubles in [1, 2): their hardware quotient is the exact one rounded to
  // 53 bits, and rounding that to 40 bits gives the right result unless it landed exactly on a
  // 40-bit halfway point. The exact quotient of 40-bit significands is never such a point, so
  // there the sign of the exact remainder decides.
  constexpr std::uint64_t one = std::uint64_t{1023} << 52;
  constexpr int dropped = 52 - Real::fraction_bits;  // double fraction bits below ours
  const auto da = std::bit_cast<double>(((ma & Real::fraction_mask) << dropped) | one);
  const auto db = std::bit_cast<double>(((mb & Real::fraction_mask) << dropped) | one);
  const auto q = std::bit_cast<std::uint64_t>(da / db);  // in (1/2, 2): double exponent 1022 or 1023
  constexpr std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  std::uint64_t rounded = (q + half) >> dropped;  // double exponent and 39 fraction bits
  if ((q & (2 * half - 1)) == half) [[unlikely]] {
    const std::uint64_t sa = (ma & Real::fraction_mask) | Real::hidden_bit;
    const std::uint64_t sb = (mb & Real::fraction_mask) | Real::hidden_bit;
    const std::uint64_t midpoint = (((q & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) >> (dropped - 1));
    const int scale = (q >> 52) == 1023 ? 40 : 41;  // midpoint = quotient * 2^scale
    if ((real_detail::uint128{sa} << scale) < real_detail::uint128{midpoint} * sb) rounded = q >> dropped;
  }
  const auto exponents = static_cast<std::int64_t>(ma >> Real::fraction_bits) -
                         static_cast<std::int64_t>(mb >> Real::fraction_bits);
  const std::uint64_t sign = (a.bits_ ^ b.bits_) & Real::sign_bit;
  return Real::pack(static_cast<std::int64_t>(rounded + sign) +
                        (exponents + Real::exponent_bias - 1023) * static_cast<std::int64_t>(Real::exponent_unit),
                    sign);
}

constexpr Real Real::ratio(std::int64_t num, std::int64_t den) {
  if (den == 0) runtime_error(division_by_zero);  // at compile time: not a constant
  if (num == 0) return Real();
  const bool negative = (num < 0) != (den < 0);
  std::uint64_t n = num < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
  std::uint64_t d = den < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(den) : static_cast<std::uint64_t>(den);
  // Scale so that d <= n < 2d, counting the power of two: n / d = (n' / d') * 2^exponent.
  int exponent = 0;
  while (n < d) {
    n <<= 1;
    --exponent;
  }
  while (d <= n / 2) {
    d <<= 1;
    ++exponent;
  }
  // Long division: 41 bits of the quotient, the last one the halfway bit.
  std::uint64_t quotient = 0;
  for (int i = 0; i <= significand_bits; ++i) {
    quotient <<= 1;
    if (n >= d) {
      n -= d;
      quotient |= 1;
    }
    n <<= 1;
  }
  const Fields rounded = round_wide(negative, exponent - fraction_bits, quotient);
  return from_fields(rounded.negative, rounded.exponent, rounded.significand);
}

}  // namespace rt
