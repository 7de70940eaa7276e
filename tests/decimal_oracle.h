#pragma once
// Decimals worked out exactly with GMP's rationals, for the tests and the fuzzers of the decimal
// texts of a Real: its exact magnitude, the value and the significant digits of a decimal text,
// and the decimals of a given number of digits on either side of a Real.

#include <gmpxx.h>

#include <cstdlib>
#include <string>

#include "real/real.h"

namespace test_support {

// |x| exactly.
inline mpq_class magnitude(real::Real x) {
  const real::Real::Fields f = x.fields();
  mpq_class value{mpz_class(std::to_string(f.significand), 10)};
  if (f.exponent >= 0) {
    mpq_mul_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<unsigned long>(f.exponent));
  } else {
    mpq_div_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<unsigned long>(-f.exponent));
  }
  return value;
}

inline mpq_class power_of_ten(int exponent) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(exponent)));
  return exponent >= 0 ? mpq_class(p) : mpq_class(mpz_class(1), p);
}

// The k with 10^k <= v < 10^(k + 1), v > 0.
inline int leading_power(const mpq_class& v) {
  int k = static_cast<int>(mpz_sizeinbase(v.get_num_mpz_t(), 10)) - static_cast<int>(mpz_sizeinbase(v.get_den_mpz_t(), 10));
  while (v >= power_of_ten(k + 1)) ++k;
  while (v < power_of_ten(k)) --k;
  return k;
}

// The significant digits of a decimal text: its digits less the exponent and the zeros before
// the first and after the last other digit.
inline std::string significant_digits(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find_first_of("eE"))) {
    if (c >= '0' && c <= '9' && (c != '0' || !digits.empty())) digits += c;
  }
  return digits.substr(0, digits.find_last_not_of('0') + 1);
}

// The exact value of a decimal text as parse_real takes it: a sign, digits with an optional
// point, an optional exponent.
inline mpq_class decimal_value(const std::string& text) {
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++i;
  mpz_class mantissa = 0;
  int exponent = 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
    } else {
      mantissa = mantissa * 10 + (text[i] - '0');
      if (point) --exponent;
    }
  }
  if (i < text.size()) exponent += std::stoi(text.substr(i + 1));
  const mpq_class value = mpq_class(mantissa) * power_of_ten(exponent);
  return negative ? mpq_class(-value) : value;
}

// The two decimals of `count` significant digits on either side of x (the same one when x has
// that few), as texts parse_real takes: digits "e" exponent; and their magnitudes.
struct Neighbours {
  std::string below, above;
  mpq_class below_value, above_value;
};
inline Neighbours neighbours(real::Real x, int count) {
  const mpq_class v = magnitude(x);
  const int unit = leading_power(v) - count + 1;
  mpz_class units;
  const mpq_class scaled = v / power_of_ten(unit);
  mpz_fdiv_q(units.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
  const mpz_class up = scaled == units ? units : mpz_class(units + 1);
  const std::string sign = x.is_negative() ? "-" : "";
  const std::string exponent = "e" + std::to_string(unit);
  return {sign + units.get_str() + exponent, sign + up.get_str() + exponent, units * power_of_ten(unit),
          up * power_of_ten(unit)};
}

}  // namespace test_support
