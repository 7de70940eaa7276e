#include "real/real_text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "real/big_integer.h"

namespace real {

namespace {

constexpr int exponent_limit = 63;
constexpr int significant_digits = 11;  // written; the 12th decides the rounding
constexpr int max_decimals = 11;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips a leading sign; true for "-".
bool take_sign(std::string_view& text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
  const bool negative = text[0] == '-';
  text.remove_prefix(1);
  return negative;
}

// The Real whose value is (-1)^negative * value * 2^scale, value != 0, rounded to 40 bits with
// ties away from zero; nullopt above the largest Real, 0 below the smallest.
std::optional<Real> round_to_real(bool negative, BigInteger value, int scale) {
  // Its leading 64 bits: the rounding looks at the first 41 of them alone.
  const int dropped = std::max(0, value.bit_length() - 64);
  value.shift_right(dropped);
  return real_internals::round_wide(negative, scale + dropped, value.low_bits());
}

}  // namespace

std::optional<std::int16_t> parse_int(std::string_view token) {
  if (token.size() > int_length_limit) return std::nullopt;
  const bool negative = take_sign(token);
  const bool hexadecimal = !token.empty() && token[0] == '$';
  if (hexadecimal) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;

  // Magnitudes are capped just above every limit, so a long run of digits cannot wrap.
  constexpr std::uint64_t cap = std::uint64_t{1} << 33;
  std::uint64_t magnitude = 0;
  for (const char c : token) {
    const int digit = hexadecimal ? hex_value(c) : (is_digit(c) ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = std::min(cap, magnitude * (hexadecimal ? 16 : 10) + static_cast<unsigned>(digit));
  }
  const std::uint64_t limit = hexadecimal ? 0xFFFF'FFFFu : (negative ? 0x8000'0000u : 0x7FFF'FFFFu);
  if (magnitude > limit) return std::nullopt;

  const std::uint64_t value = negative ? 0 - magnitude : magnitude;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::optional<Real> parse_real(std::string_view token) {
  if (token.size() > real_length_limit) return std::nullopt;
  const bool negative = take_sign(token);

  // The mantissa's digits as one integer, and the decimal exponent of its last digit.
  BigInteger mantissa;
  int digit_count = 0;
  int decimal_exponent = 0;
  bool point_seen = false;
  std::size_t i = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c == '.' && !point_seen) {
      point_seen = true;
    } else if (is_digit(c)) {
      mantissa.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
      ++digit_count;
      if (point_seen) --decimal_exponent;
    } else {
      break;
    }
  }
  if (digit_count == 0) return std::nullopt;

  if (i < token.size()) {
    if (token[i] != 'e' && token[i] != 'E') return std::nullopt;
    std::string_view exponent_text = token.substr(i + 1);
    const bool exponent_negative = take_sign(exponent_text);
    if (exponent_text.empty()) return std::nullopt;
    int exponent = 0;
    for (const char c : exponent_text) {
      if (!is_digit(c)) return std::nullopt;
      exponent = std::min(exponent_limit + 1, exponent * 10 + (c - '0'));
    }
    if (exponent > exponent_limit) return std::nullopt;
    decimal_exponent += exponent_negative ? -exponent : exponent;
  }

  if (mantissa.is_zero()) return Real();
  if (decimal_exponent >= 0) {
    mantissa.multiply_by_power(10, decimal_exponent);
    return round_to_real(negative, mantissa, 0);
  }
  // mantissa * 2^shift / 10^k with shift large enough to leave at least 41 bits in the quotient;
  // the floor of the quotient keeps every bit the rounding looks at.
  const int k = -decimal_exponent;
  BigInteger power_of_ten(1);
  power_of_ten.multiply_by_power(10, k);
  const int shift = std::max(0, Real::significand_bits + 1 + power_of_ten.bit_length() - mantissa.bit_length());
  mantissa.shift_left(shift);
  mantissa.divide_by_power(10, k);
  return round_to_real(negative, mantissa, -shift);
}

std::string format_fixed(Real x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, max_decimals);
  const Real::Fields fields = x.fields();

  // |x| = digits * 10^exponent exactly: a binary fraction has a finite decimal expansion.
  BigInteger exact(fields.significand);
  const int exponent = exact.scale_to_decimal(fields.exponent);
  std::string digits = exact.to_decimal();

  // Round at the unit 10^unit: the requested place, or the 11th significant digit when coarser.
  // The digit just below that unit alone decides, ties away from zero.
  const int length = static_cast<int>(digits.size());
  const int unit = std::max(-decimals, exponent + length - significant_digits);
  if (unit <= exponent) {
    digits.append(static_cast<std::size_t>(exponent - unit), '0');
  } else {
    const int kept = length - (unit - exponent);  // digits at or above the unit
    const bool round_up = kept >= 0 && digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(std::max(kept, 0)));
    if (round_up) {
      auto digit = digits.rbegin();
      for (; digit != digits.rend() && *digit == '9'; ++digit) *digit = '0';
      if (digit == digits.rend()) {
        digits.insert(digits.begin(), '1');
      } else {
        ++*digit;
      }
    }
    const auto first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
  }

  // digits * 10^unit as the integer of units of 10^-decimals, then the point.
  digits.append(static_cast<std::size_t>(unit + decimals), '0');
  if (digits.size() <= static_cast<std::size_t>(decimals)) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  if (x.is_negative()) digits.insert(digits.begin(), '-');
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

std::string format_hexadecimal(Real x) {
  char text[hexadecimal_room];
  return std::string(text, write_hexadecimal(text, x));
}

char* write_hexadecimal(char* out, Real x) {
  // The Real is held as the double of the same value (real.h): its hexadecimal form is exact.
  // to_chars writes "1.8p+0" or "-1.8p+0": the "0x" goes after the sign.
  char* digits = out;
  if (x.is_negative()) *digits++ = '-';
  *digits++ = '0';
  *digits++ = 'x';
  const double magnitude = x.is_negative() ? -x.to_double() : x.to_double();
  return std::to_chars(digits, out + hexadecimal_room, magnitude, std::chars_format::hex).ptr;
}

}  // namespace real
