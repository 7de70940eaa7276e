// Typed numbers on arbitrary bytes, checked against a second, plain reading in exact rational
// arithmetic (GMP): a token that reads gives the Real nearest to its decimal value (ties away
// from zero), anything else stops with 106, never a crash. And fixed-point writing checked
// against an exact rounding of the same value.
//
// Input: byte 0 chooses read_int (even) or read_real (odd) for the console; bytes 1..8, when
// there, are a Real (6 bytes), a width and a count of decimals for format_fixed; all of the
// bytes after byte 0 are the typed input, and also one token for parse_int and parse_real.

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "real/real.h"
#include "real/real_text.h"
#include "real/runtime_error.h"
#include "tests/doubles/scripted_console.h"

namespace {

using fuzzing::check;
using real::Real;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of `text` from `i` on, as long as they go; their count.
std::size_t digit_run(std::string_view text, std::size_t i, int base) {
  std::size_t n = 0;
  for (; i + n < text.size(); ++n) {
    const char c = text[i + n];
    const bool hex_letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!(is_digit(c) || (base == 16 && hex_letter))) break;
  }
  return n;
}

std::optional<std::int16_t> expected_int(std::string_view token) {
  if (token.size() > 32) return std::nullopt;
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) ++i;
  const int base = i < token.size() && token[i] == '$' ? 16 : 10;
  if (base == 16) ++i;
  const std::size_t digits = digit_run(token, i, base);
  if (digits == 0 || i + digits != token.size()) return std::nullopt;
  const mpz_class magnitude(std::string(token.substr(i)), base);
  const mpz_class limit =
      base == 16 ? mpz_class("ffffffff", 16) : mpz_class(negative ? "2147483648" : "2147483647", 10);
  if (magnitude > limit) return std::nullopt;
  const mpz_class value = negative ? mpz_class(-magnitude) : magnitude;
  const mpz_class low = value - ((value >> 16) << 16);  // 0 .. 65535
  const long bits = low.get_si();
  return static_cast<std::int16_t>(bits >= 32768 ? bits - 65536 : bits);
}

// The exact value of a Real.
mpq_class exact(Real x) {
  const Real::Fields fields = x.fields();
  mpq_class value{mpz_class(static_cast<unsigned long>(fields.significand))};
  if (fields.exponent >= 0) {
    value *= mpq_class(mpz_class(1) << fields.exponent);
  } else {
    value /= mpq_class(mpz_class(1) << -fields.exponent);
  }
  return fields.negative ? mpq_class(-value) : value;
}

std::optional<Real> expected_real(std::string_view token) {
  if (token.size() > 64) return std::nullopt;
  std::size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) ++i;
  const std::size_t whole = digit_run(token, i, 10);
  std::string digits(token.substr(i, whole));
  i += whole;
  int scale = 0;  // the value is digits * 10^scale
  if (i < token.size() && token[i] == '.') {
    const std::size_t fraction = digit_run(token, i + 1, 10);
    digits += token.substr(i + 1, fraction);
    scale -= static_cast<int>(fraction);
    i += 1 + fraction;
  }
  if (digits.empty()) return std::nullopt;
  if (i < token.size()) {
    if (token[i] != 'e' && token[i] != 'E') return std::nullopt;
    ++i;
    const bool exponent_negative = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
    const std::size_t length = digit_run(token, i, 10);
    if (length == 0 || i + length != token.size()) return std::nullopt;
    const mpz_class exponent(std::string(token.substr(i)), 10);
    if (exponent > 63) return std::nullopt;
    scale += static_cast<int>(exponent.get_si()) * (exponent_negative ? -1 : 1);
  }

  mpq_class value{mpz_class(digits, 10)};  // base 10: leading zeros are not octal
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(scale)));
  value = scale >= 0 ? mpq_class(value * power) : mpq_class(value / power);
  if (value == 0) return Real();

  // value / 2^e in [2^39, 2^40), rounded to an integer with ties up (the magnitude: away from 0).
  long e = static_cast<long>(mpz_sizeinbase(value.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(value.get_den_mpz_t(), 2)) - 39;
  const auto scaled = [&](long shift) {  // value * 2^-shift
    mpq_class q = value;
    if (shift >= 0) {
      q /= mpq_class(mpz_class(1) << shift);
    } else {
      q *= mpq_class(mpz_class(1) << -shift);
    }
    return q;
  };
  const mpq_class low(mpz_class(1) << 39), high(mpz_class(1) << 40);
  while (scaled(e) < low) --e;
  while (scaled(e) >= high) ++e;
  const mpq_class half_up = scaled(e) + mpq_class(1, 2);
  mpz_class significand = half_up.get_num() / half_up.get_den();
  if (significand == high.get_num()) {
    significand >>= 1;
    ++e;
  }
  if (e > 87) return std::nullopt;  // beyond (2^40 - 1) * 2^87, the largest Real
  if (e < -167) return Real();      // below 2^39 * 2^-167, the smallest
  return Real::from_fields(negative, static_cast<int>(e), significand.get_ui());
}

// format_fixed's text, from the exact value: rounded at 10^-decimals, or at the 11th significant
// digit when that is coarser, the digit below alone deciding, ties away from zero.
std::string expected_fixed(Real x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 11);
  const mpq_class value = abs(exact(x));
  const auto power_of_ten = [](int n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(n)));
    return n >= 0 ? mpq_class(p) : mpq_class(1, 1) / mpq_class(p);
  };
  mpz_class units = 0;  // of 10^-decimals
  if (value != 0) {
    int leading = static_cast<int>(std::floor(std::log10(value.get_d())));  // 10^leading <= value
    while (power_of_ten(leading) > value) --leading;
    while (power_of_ten(leading + 1) <= value) ++leading;
    const int unit = std::max(-decimals, leading - 10);
    const mpq_class below = value / power_of_ten(unit - 1);
    const mpz_class truncated = below.get_num() / below.get_den();
    const mpz_class rounded = (truncated + 5) / 10;
    units = rounded * power_of_ten(unit + decimals).get_num();
  }
  std::string digits = units.get_str();
  if (digits.size() <= static_cast<std::size_t>(decimals)) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  if (x.is_negative()) digits.insert(0, 1, '-');
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The console reads token after token until one does not read; each must be what the second
// reading gives, and the first that does not read (or the end) must stop with 106.
void check_console(std::string_view input, bool reals) {
  rt::ScriptedConsole console{std::string(input)};
  std::size_t i = 0;
  while (true) {
    while (i < input.size() && is_separator(input[i])) ++i;
    std::size_t end = i;
    while (end < input.size() && !is_separator(input[end])) ++end;
    const std::string_view token = input.substr(i, end - i);
    i = end;
    bool expected_to_read = false;
    try {
      if (reals) {
        const std::optional<Real> expected = token.empty() ? std::nullopt : expected_real(token);
        expected_to_read = expected.has_value();
        check(console.read_real() == expected, "read_real", token);
      } else {
        const std::optional<std::int16_t> expected = token.empty() ? std::nullopt : expected_int(token);
        expected_to_read = expected.has_value();
        check(console.read_int() == expected, "read_int", token);
      }
      check(console.unread_input() == input.substr(i), "what stays unread", token);
    } catch (const real::RuntimeError& error) {
      check(error.code == real::bad_number && !expected_to_read, "the stop", token);
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return -1;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  check(real::parse_int(input) == expected_int(input), "parse_int", input);
  check(real::parse_real(input) == expected_real(input), "parse_real", input);
  check_console(input, (data[0] & 1) != 0);

  if (size >= 9) {
    Real::Bytes bytes;
    std::copy(data + 1, data + 7, bytes.begin());
    const Real x = Real::from_bytes(bytes);
    const int width = data[7] % 24;
    const int decimals = data[8] % 14 - 1;  // -1 and 12 are clamped
    const std::string text = real::format_fixed(x, width, decimals);
    check(text == expected_fixed(x, width, decimals), "format_fixed", text);
  }
  return 0;
}
