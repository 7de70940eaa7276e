#pragma once
// Real: the 40-bit floating-point type in which all the programs compute.
//
// Value: (-1)^s * 2^(e - 129) * (1 + f / 2^39) for a biased exponent e of 1..255 and a 39-bit
// fraction f; e = 0 is the value 0 (never negative). Range 2^-128 .. 2^126 * (2 - 2^-39).
// Every + - * / is rounded to 40 significant bits, halfway cases away from zero; a result above
// the largest Real stops with 205, one below the smallest positive Real becomes 0, a division by
// zero stops with 200 (runtime_error.h).
//
// In memory a Real is a double that holds its value exactly: at most 40 significant bits, 0 or a
// magnitude within the range above, never -0. So an operation is one hardware operation and one
// rounding of its result (real_arithmetic.h). The six-byte form, the 48-bit word and the fields
// are conversions; every way of making a Real from outside gives a value of the set above.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>

#include "real/runtime_error.h"

namespace real {

namespace real_internals {
struct Access;
}

class Real {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  // The fields and the 48-bit word: bit 47 the sign, bits 39..46 the biased exponent e, bits
  // 0..38 the fraction f (the six-byte form read as a little-endian number with e moved up).
  static constexpr int exponent_bias = 129;
  static constexpr int fraction_bits = 39;
  static constexpr int significand_bits = 40;
  static constexpr std::uint64_t hidden_bit = std::uint64_t{1} << fraction_bits;
  static constexpr std::uint64_t fraction_mask = hidden_bit - 1;
  static constexpr std::uint64_t magnitude_mask = (std::uint64_t{1} << 47) - 1;
  static constexpr std::uint64_t sign_bit = std::uint64_t{1} << 47;

  constexpr Real() = default;  // 0

  // Exact: every 32-bit integer has at most 32 significant bits.
  constexpr explicit Real(std::int32_t value) : value_(value) {}

  // The Real nearest to num / den (den != 0), ties away from zero; for constants such as
  // Real::ratio(71, 10). Exact rational arithmetic, usable at compile time.
  static constexpr Real ratio(std::int64_t num, std::int64_t den);

  // The six-byte form: byte 0 the biased exponent, bytes 1..5 the fraction, least significant
  // byte first, with the sign in the top bit of byte 5. An exponent byte of 0 reads as 0.
  static constexpr Real from_bytes(const Bytes& bytes);
  constexpr Bytes to_bytes() const;

  // The value as (-1)^negative * significand * 2^exponent with significand in [2^39, 2^40);
  // zero has significand 0.
  struct Fields {
    bool negative;
    int exponent;
    std::uint64_t significand;
  };
  constexpr Fields fields() const;
  // The Real nearest to (-1)^negative * significand * 2^exponent, rounded as an operation's
  // result is: exact for a significand in [2^39, 2^40) and an exponent within the range; above
  // the largest Real stops with 205, below the smallest gives 0.
  static constexpr Real from_fields(bool negative, int exponent, std::uint64_t significand);

  // The 48-bit word; bits above 47 are ignored, and an exponent of 0 reads as 0 (as in the
  // six-byte form), so every word gives a Real.
  static constexpr Real from_bits(std::uint64_t bits);
  constexpr std::uint64_t bits() const;

  // The value as a double: exact, being the double the Real is held in.
  constexpr double to_double() const { return value_; }

  constexpr bool is_zero() const { return value_ == 0; }
  constexpr bool is_negative() const { return value_ < 0; }
  constexpr int biased_exponent() const { return static_cast<int>((bits() >> fraction_bits) & 0xFF); }

  // Nearest integer, halves away from zero; outside -2^31 .. 2^31 - 1 stops with 207.
  std::int32_t round_to_int() const;

  friend constexpr Real abs(Real x) { return x.value_ < 0 ? Real(-x.value_, 0) : x; }
  friend constexpr Real operator-(Real x) { return x.value_ == 0 ? x : Real(-x.value_, 0); }

  friend Real operator+(Real a, Real b);
  friend Real operator-(Real a, Real b);
  friend Real operator*(Real a, Real b);
  friend Real operator/(Real a, Real b);

  friend constexpr bool operator==(Real a, Real b) { return a.value_ == b.value_; }
  friend constexpr std::strong_ordering operator<=>(Real a, Real b) {
    if (a.value_ < b.value_) return std::strong_ordering::less;
    return a.value_ == b.value_ ? std::strong_ordering::equal : std::strong_ordering::greater;
  }

 private:
  friend struct real_internals::Access;
  // Unchecked: value must be a member of the set (see real_internals.h).
  constexpr Real(double value, int) : value_(value) {}

  double value_ = 0;
};

}  // namespace real

#include "real/real_internals.h"

namespace real {

constexpr Real::Fields Real::fields() const {
  if (value_ == 0) return {false, 0, 0};
  const std::uint64_t pattern = real_internals::pattern_of(value_);
  const auto double_exponent = static_cast<int>((pattern >> real_internals::double_fraction_bits) & 0x7FF);
  return {value_ < 0, double_exponent - real_internals::double_bias - fraction_bits,
          ((pattern & real_internals::double_fraction_mask) >> real_internals::dropped_bits) | hidden_bit};
}

constexpr std::uint64_t Real::bits() const {
  const Fields f = fields();
  if (f.significand == 0) return 0;
  const auto biased = static_cast<std::uint64_t>(f.exponent + exponent_bias + fraction_bits);
  return (f.negative ? sign_bit : 0) | (biased << fraction_bits) | (f.significand & fraction_mask);
}

constexpr Real Real::from_bits(std::uint64_t bits) {
  const std::uint64_t biased = (bits >> fraction_bits) & 0xFF;
  if (biased == 0) return Real();
  const std::uint64_t pattern = ((bits & sign_bit) << 16) |
                                ((biased - exponent_bias + real_internals::double_bias) << real_internals::double_fraction_bits) |
                                ((bits & fraction_mask) << real_internals::dropped_bits);
  return real_internals::Access::make(real_internals::double_of(pattern));
}

constexpr Real Real::from_fields(bool negative, int exponent, std::uint64_t significand) {
  if (significand == 0) return Real();
  return real_internals::round_wide_to_real(negative, exponent, significand);
}

constexpr Real Real::from_bytes(const Bytes& bytes) {
  std::uint64_t low = 0;  // bytes 1..5: sign and fraction
  for (int i = 5; i >= 1; --i) low = (low << 8) | bytes[i];
  return from_bits((std::uint64_t{bytes[0]} << fraction_bits) | ((low >> 39) << 47) | (low & fraction_mask));
}

constexpr Real::Bytes Real::to_bytes() const {
  Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(biased_exponent());
  std::uint64_t low = (bits() & fraction_mask) | (is_negative() ? hidden_bit : 0);
  for (int i = 1; i <= 5; ++i, low >>= 8) bytes[i] = static_cast<std::uint8_t>(low);
  return bytes;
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
  return real_internals::round_wide_to_real(negative, exponent - significand_bits, quotient);
}

}  // namespace real

#include "real/real_arithmetic.h"
