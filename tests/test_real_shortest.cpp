// The shortest decimal of a Real: a table of values, and over random Reals the property that the
// text reads back as the same Real while no decimal with fewer digits does (the programs' own
// reading, parse_real, is the judge; GMP gives the exact values and the nearby decimals).

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "real/real.h"
#include "real/real_shortest.h"
#include "real/real_text.h"
#include "tests/decimal_oracle.h"

namespace {

using real::Real;
using test_support::decimal_value;
using test_support::magnitude;
using test_support::neighbours;
using test_support::Neighbours;
using test_support::significant_digits;

const Real smallest = Real::from_fields(false, 1 - Real::exponent_bias - Real::fraction_bits, Real::hidden_bit);
const Real largest = Real::from_fields(false, 255 - Real::exponent_bias - Real::fraction_bits, 2 * Real::hidden_bit - 1);

Real read(const std::string& text) {
  const auto x = real::parse_real(text);
  EXPECT_TRUE(x.has_value()) << text;
  return x.value_or(Real());
}

// The promises for one x: the text has the form, reads back as x, no decimal with fewer digits
// does, and of the decimals with as many digits that do, it is the nearest (a tie: away from 0).
void expect_shortest(Real x) {
  const std::string text = real::shortest_decimal(x);
  const std::string context = text + " for bits " + std::to_string(x.bits());
  static const std::regex positional(R"(-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?)");
  static const std::regex with_exponent(R"(-?[1-9](\.[0-9]*[1-9])?e-?[1-9][0-9]?)");
  ASSERT_TRUE(std::regex_match(text, positional) || std::regex_match(text, with_exponent)) << context;
  ASSERT_LE(text.size(), 21u) << context;  // within the room a writer gives it
  ASSERT_EQ(real::parse_real(text), x) << context;
  if (x.is_zero()) return;
  const int count = static_cast<int>(significant_digits(text).size());
  for (int fewer = 1; fewer < count; ++fewer) {
    const Neighbours n = neighbours(x, fewer);
    EXPECT_NE(real::parse_real(n.below), x) << context << ": " << n.below << " reads back too";
    EXPECT_NE(real::parse_real(n.above), x) << context << ": " << n.above << " reads back too";
  }
  const Neighbours n = neighbours(x, count);
  const bool below_reads = real::parse_real(n.below) == x;
  const bool above_reads = real::parse_real(n.above) == x;
  const mpq_class v = magnitude(x);
  const bool above_nearer = !below_reads || (above_reads && n.above_value - v <= v - n.below_value);
  EXPECT_EQ(abs(decimal_value(text)), above_nearer ? n.above_value : n.below_value) << context << " is not the nearest";
}

struct ShortestCase {
  Real x;
  std::string expected;
};

TEST(ShortestDecimal, WritesTheFewestDigitsThatReadBack) {
  const std::vector<ShortestCase> cases = {
      {Real(), "0"},
      {Real(1), "1"},
      {Real(2), "2"},
      {Real(-2), "-2"},
      {Real(100), "100"},
      {Real(32767), "32767"},
      {Real(-32768), "-32768"},
      {Real::ratio(3, 2), "1.5"},
      {Real::ratio(-1, 2), "-0.5"},
      {read("0.1"), "0.1"},
      {read("-0.1"), "-0.1"},
      {read("7.1"), "7.1"},
      {read("1.8315"), "1.8315"},
      {read("0.001"), "0.001"},
      {Real(1) / Real(3), "0.3333333333335"},  // 1/3 is 1.5e-13 below the Real nearest to it
      {Real(-2) / Real(3), "-0.666666666667"},
      {Real::ratio(1, 15), "0.0666666666667"},
      {read("3.14159265358979"), "3.14159265359"},
      {Real::from_fields(false, 0, 2 * Real::hidden_bit - 1), "1099511627775"},  // 2^40 - 1
      {Real::from_fields(false, 1, Real::hidden_bit + 1), "1099511627778"},      // 2^40 + 2
      {read("123456789012345"), "123456789012400"},  // a multiple of 128: 123456789012352
      {largest, "1.701411834603e38"},
      {-largest, "-1.701411834603e38"},
      {smallest, "2.938735877056e-39"},
      {-smallest, "-2.938735877056e-39"},
      // Powers of ten, across the switch from the positional form to the exponent form.
      {read("1e-38"), "1e-38"},
      {read("1e-6"), "1e-6"},
      {read("1.5e-6"), "1.5e-6"},
      {read("1e-5"), "0.00001"},
      {read("1.5e-5"), "0.000015"},
      {read("1e-1"), "0.1"},
      {read("1e11"), "100000000000"},
      {read("1e15"), "1000000000000000"},
      {read("9.5e15"), "9500000000000000"},
      {read("1e16"), "1e16"},
      {read("1.5e16"), "1.5e16"},
      {read("1e38"), "1e38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(real::shortest_decimal(c.x), c.expected);
    expect_shortest(c.x);
  }
}

// Random Reals: any bits over the whole range, values near 1 where most of the programs'
// numbers fall, and integers.
TEST(ShortestDecimal, RandomRealsReadBackAndNoFewerDigitsDo) {
  std::mt19937_64 random(15);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t exponent = 1 + random() % 255;
    const std::uint64_t sign = random() % 2 ? Real::sign_bit : 0;
    expect_shortest(Real::from_bits(sign | (exponent << Real::fraction_bits) | (random() & Real::fraction_mask)));
    expect_shortest(Real::from_fields(sign != 0, -39 - static_cast<int>(random() % 4), Real::hidden_bit | (random() & Real::fraction_mask)));
    expect_shortest(Real(static_cast<std::int32_t>(random())));
    if (HasFailure()) return;
  }
}

// The neighbours of the powers of two, where the gap below is half the gap above.
TEST(ShortestDecimal, PowersOfTwoAndTheirNeighbours) {
  for (int exponent = 1 - Real::exponent_bias - Real::fraction_bits; exponent <= 255 - Real::exponent_bias - Real::fraction_bits; ++exponent) {
    expect_shortest(Real::from_fields(false, exponent, Real::hidden_bit));
    expect_shortest(Real::from_fields(false, exponent, Real::hidden_bit + 1));
    expect_shortest(Real::from_fields(true, exponent, 2 * Real::hidden_bit - 1));
  }
}

// The 128-bit path and the big-integer reference give the same text: over random bits of the
// whole range (the 128-bit path's ends, about 1e-20 and 1e17, inside it), at the ends of every
// binade, and at short decimals and their neighbours, where the shortest has few digits and ties
// between the two candidates can arise.
TEST(ShortestDecimal, The128BitPathAgreesWithTheBigIntegerOne) {
  std::vector<Real> values;
  std::mt19937_64 random(40);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t exponent = 1 + random() % 255;
    values.push_back(Real::from_bits((exponent << Real::fraction_bits) | (random() & Real::fraction_mask)));
  }
  for (int exponent = 1 - Real::exponent_bias - Real::fraction_bits; exponent <= 255 - Real::exponent_bias - Real::fraction_bits; ++exponent) {
    for (const std::uint64_t significand : {Real::hidden_bit, Real::hidden_bit + 1, 2 * Real::hidden_bit - 1, 2 * Real::hidden_bit - 2}) {
      values.push_back(Real::from_fields(false, exponent, significand));
    }
  }
  for (int power = -38; power <= 38; ++power) {
    for (const char* digits : {"1", "9.99999999999", "1.00000000001", "5", "2.5", "1.23456789"}) {
      const auto parsed = real::parse_real(std::string(digits) + "e" + std::to_string(power));
      if (!parsed) continue;  // beyond the range
      const Real x = *parsed;
      values.push_back(x);
      values.push_back(Real::from_bits(x.bits() + 1));
      values.push_back(Real::from_bits(x.bits() - 1));
    }
  }
  for (const Real x : values) {
    ASSERT_EQ(real::shortest_decimal(x), real::shortest_decimal_by_big_integer(x)) << "bits " << x.bits();
    ASSERT_EQ(real::shortest_decimal(-x), "-" + real::shortest_decimal_by_big_integer(x)) << "bits " << x.bits();
  }
}

}  // namespace
