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
#include <compare>
#include <cstdint>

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
  constexpr Real(std::uint64_t bits, int) : bits_(bits) {}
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
  int exponent = 0;
  while (magnitude < hidden_bit) {
    magnitude <<= 1;
    --exponent;
  }
  *this = from_fields(negative, exponent, magnitude);
}

}  // namespace rt
