// The text forms of numbers: parse_int, parse_real and format_fixed, by tables of edge cases and
// against an exact rational oracle (GMP) over random values.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "real/real.h"
#include "real/real_text.h"
#include "tests/decimal_oracle.h"
#include "tests/rounding_oracle.h"

namespace {

using real::Real;
using test_support::decimal_value;
using test_support::nearest_real;  // the oracle for reading
using test_support::power_of_ten;

// The significand of the smallest Real is 2^39 and its value 2^-128, so this is -167;
// highest_exponent is 87 in the same way.
constexpr int lowest_exponent = 1 - Real::exponent_bias - Real::fraction_bits;   // of the significand's last bit
constexpr int highest_exponent = 255 - Real::exponent_bias - Real::fraction_bits;
// The hidden bit alone at the lowest exponent: 2^39 * 2^-167 = 2^-128, about 2.94e-39.
const Real smallest = Real::from_fields(false, lowest_exponent, Real::hidden_bit);
// All 40 significand bits set at the highest exponent: (2^40 - 1) * 2^87, just under 2^127.
const Real largest = Real::from_fields(false, highest_exponent, 2 * Real::hidden_bit - 1);

// The value is significand * 2^exponent, with the hidden bit included in the significand: 0.5 is
// 2^39 * 2^-40, so it is written make(false, -40, Real::hidden_bit).
Real make(bool negative, int exponent, std::uint64_t significand) {
  return Real::from_fields(negative, exponent, significand);
}

// GMP shifts by a count that must not be negative, so a negative exponent becomes a shift in the
// denominator.
mpq_class power_of_two(int exponent) {
  mpq_class result = 1;
  if (exponent >= 0) {
    mpq_class scale(mpz_class(1) << exponent);
    result = scale;
  } else {
    // This constructor does not reduce the fraction, but 1 over a power of two is already in
    // lowest terms, as GMP's rational arithmetic requires.
    result = mpq_class(mpz_class(1), mpz_class(1) << -exponent);
  }
  return result;
}

mpq_class exact(Real x) {
  const Real::Fields f = x.fields();
  // The significand goes through decimal text because mpz_class has no constructor for unsigned
  // long long, which std::uint64_t is on some platforms.
  mpq_class value = mpq_class(mpz_class(std::to_string(f.significand))) * power_of_two(f.exponent);
  // Negation in gmpxx yields an expression object, so it is converted to give both branches of the
  // conditional one type.
  return f.negative ? mpq_class(-value) : value;
}

// Rounds towards minus infinity, where a plain conversion to mpz_class would truncate towards
// zero. It also serves to turn a rational known to be whole, such as 10^4, into an integer.
mpz_class floor_of(const mpq_class& v) {
  mpz_class result;
  mpz_fdiv_q(result.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
  return result;
}

// The k with 10^k <= v < 10^(k + 1), for v > 0.
int floor_log10(const mpq_class& v) {
  // Only a first guess, since the logarithm is already floored and the division truncates; the
  // exact comparisons below settle it. For v = 12 the guess is 3 * 30103 / 100000 = 0, and 12 >=
  // 10 raises it to 1. For v = 0 the second loop would never end, hence the condition v > 0.
  int k = static_cast<int>((test_support::floor_log2(v) * 30103) / 100000);  // log10(2) = 0.30103
  while (v >= power_of_ten(k + 1)) ++k;
  while (v < power_of_ten(k)) --k;
  return k;
}

// The oracle for writing: |x| rounded half away from zero at the unit 10^-decimals, or at its 11th
// significant digit when that is coarser, then laid out.
std::string fixed_text(Real x, int width, int decimals) {
  // The random test passes decimals from -1 to 12, so both ends of this clamp are reached.
  decimals = std::max(0, std::min(11, decimals));
  const mpq_class magnitude = abs(exact(x));
  // The power of ten at which the value is rounded; it can only grow from here, so unit + decimals
  // is never negative.
  int unit = -decimals;
  // Zero has no leading digit and must not reach floor_log10; its unit stays at the last decimal
  // place.
  if (magnitude != 0) {
    // For 123456789012 without decimals the leading digit stands at 10^11, so the unit becomes
    // max(0, 1) = 1 and the value is rounded to tens.
    unit = std::max(unit, floor_log10(magnitude) - 10);  // the 11th significant digit
  }
  // Adding a half and taking the floor rounds a tie up, and because this is the magnitude, up
  // means away from zero once the sign is back: 2.5 gives floor(3.0) = 3, and -2.5 gives -3.
  const mpz_class units = floor_of(magnitude / power_of_ten(unit) + mpq_class(1, 2));
  // Rescales to units of the last decimal place, filling the digits past the 11th with zeros. With
  // 123456789012 and three decimals, 12345678901 * 10^(1 + 3) is 123456789010000, which the point
  // turns into 123456789010.000.
  std::string digits = mpz_class(units * floor_of(power_of_ten(unit + decimals))).get_str();
  while (digits.size() < static_cast<std::size_t>(decimals) + 1) digits.insert(0, "0");
  // The zeros put in front leave at least one digit before the point: 5 units at two decimals
  // become 005, then 0.05.
  if (decimals > 0) digits.insert(digits.size() - decimals, ".");
  // The sign comes from x and not from the rounded digits, so -0.4 without decimals gives -0. It
  // goes in before the blanks because it counts towards the width.
  if (x.is_negative()) digits.insert(0, "-");
  while (digits.size() < static_cast<std::size_t>(std::max(width, 0))) digits.insert(0, " ");
  return digits;
}

// The first 50 significant digits of v > 0, truncated, plus `nudge` units of the 50th, as "d.d…e±N".
std::string decimal_near(const mpq_class& v, int nudge) {
  // Scaling by 10^(49 - leading) brings v into [10^49, 10^50), so its floor has exactly 50 digits.
  // As the floor is at most v and less than one unit below it, a nudge of -1 always gives a
  // decimal below v and a nudge of 1 one above it; a nudge of 0 gives v itself or a decimal just
  // below.
  const int leading = floor_log10(v);
  const std::string digits = mpz_class(floor_of(v * power_of_ten(49 - leading)) + nudge).get_str();
  // A nudge that carried into a 51st digit or dropped to 49 would make `leading` the wrong
  // exponent.
  EXPECT_EQ(digits.size(), 50u);
  // For the range of Real this is at most 55 characters, 56 with a sign, within the 64 that
  // parse_real takes.
  return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(leading);
}

// The exact decimal of v (an integer or a binary fraction), "digits.digits".
std::string exact_decimal(const mpq_class& v) {
  // Counts the decimal places needed. A denominator of 2^n is cleared by 10^n, so the loop ends
  // for binary fractions; for a value such as 1/3 it would not.
  int places = 0;
  while (mpq_class(v * power_of_ten(places)).get_den() != 1) ++places;
  // The product is whole by the choice of `places`, so the conversion loses nothing: 3/8 needs
  // three places and gives 375, padded to 0375 and written 0.375.
  std::string digits = mpz_class(abs(v) * floor_of(power_of_ten(places))).get_str();
  while (digits.size() < static_cast<std::size_t>(places) + 1) digits.insert(0, "0");
  if (places > 0) digits.insert(digits.size() - places, ".");
  return (v < 0 ? "-" : "") + digits;
}

// Describes a Real in failure messages.
std::string show(std::optional<Real> x) {
  // The parse_real tests compare these strings, so a refusal is told apart from a zero and a
  // mismatch prints the sign, significand and exponent of both sides.
  if (!x) return "nullopt";
  const Real::Fields f = x->fields();
  return (f.negative ? "-" : "+") + std::to_string(f.significand) + "*2^" + std::to_string(f.exponent);
}

// parse_int ----------------------------------------------------------------------------------

struct IntCase {
  std::string text;
  std::optional<std::int16_t> expected;
};

TEST(ParseInt, AcceptsDecimalAndHexadecimalAndKeepsTheLow16Bits) {
  // The text is read as a 32-bit number and the low 16 bits are then taken as signed: 100000 -
  // 65536 = 34464, and 34464 - 65536 = -31072. Hexadecimal may use all 32 bits, with a minus sign
  // too, so -$FFFFFFFF is -(2^32 - 1), whose low 16 bits are 1.
  const std::vector<IntCase> cases = {
      {"0", 0},
      {"-0", 0},
      {"7", 7},
      {"+7", 7},
      {"-7", -7},
      {"32767", 32767},
      {"32768", -32768},
      {"65535", -1},
      {"65536", 0},
      {"-32769", 32767},
      {"100000", -31072},
      {"2147483647", -1},
      {"-2147483648", 0},
      {"-2147483647", 1},
      {"$0", 0},
      {"$10", 16},
      {"-$10", -16},
      {"+$10", 16},
      {"$ff", 255},
      {"$Ff", 255},
      {"$7FFF", 32767},
      {"$8000", -32768},
      {"$FFFF", -1},
      {"$10000", 0},
      {"$12345678", 0x5678},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"-$8000", -32768},
      {"000000000000000000000000000012", 12},
      {"$0000000000000000000000000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(real::parse_int(c.text), c.expected) << c.text;
}

TEST(ParseInt, RejectsBadSyntaxAndValuesBeyond32Bits) {
  // The limits differ by base: decimal must lie in -2147483648..2147483647, while hexadecimal goes
  // up to $FFFFFFFF. The sign comes before the $, and blanks are not skipped.
  const std::vector<std::string> cases = {
      "", "+", "-", "$", "-$", "$-1", "12abc", "1.5", "1e3", " 1", "1 ", "--1", "+-1", "$G", "$1g",
      "0x10", "2147483648", "-2147483649", "+2147483648", "99999999999999999999", "$100000000",
      "-$100000000", "$FFFFFFFFF", "1$", "$$1",
  };
  for (const auto& text : cases) EXPECT_EQ(real::parse_int(text), std::nullopt) << text;
}

TEST(ParseInt, TakesAtMost32Characters) {
  // Exactly 32 characters here and in the next two checks. The sign, the $ and leading zeros all
  // count, so one more zero below is refused although the value is the same.
  EXPECT_EQ(real::parse_int(std::string(31, '0') + "5"), 5);
  EXPECT_EQ(real::parse_int("-" + std::string(30, '0') + "5"), -5);
  EXPECT_EQ(real::parse_int("$" + std::string(30, '0') + "F"), 15);
  EXPECT_EQ(real::parse_int(std::string(32, '0') + "5"), std::nullopt);
  EXPECT_EQ(real::parse_int("-" + std::string(31, '0') + "5"), std::nullopt);
  EXPECT_EQ(real::parse_int("$" + std::string(31, '0') + "F"), std::nullopt);
}

// parse_real ---------------------------------------------------------------------------------

struct RealCase {
  std::string text;
  // nullopt stands for a refused text; a value too small for the range is not refused but expected
  // as Real().
  std::optional<Real> expected;
};

TEST(ParseReal, ReadsTheFormsOfANumber) {
  // Expected significands are shifted until bit 39 is set: 5.5 is 11 * 2^-1, written (11 << 36) *
  // 2^-37. In the last case 2^41 - 1 would need the significand 2^40 - 1/2 at exponent 1; the tie
  // rounds to 2^40, which no longer fits 40 bits, so it becomes 2^39 at exponent 2.
  const std::vector<RealCase> cases = {
      {"5", Real(5)},
      {"5.", Real(5)},
      {".5", make(false, -40, Real::hidden_bit)},
      {"5.5", make(false, -37, 11ull << 36)},
      {"-5.5", make(true, -37, 11ull << 36)},
      {"+5.5", make(false, -37, 11ull << 36)},
      {"-.5", make(true, -40, Real::hidden_bit)},
      {"1e007", Real(10'000'000)},
      {"1E+3", Real(1000)},
      {"25e-1", make(false, -38, 5ull << 37)},
      {"2.5E0", make(false, -38, 5ull << 37)},
      {"00012.5000", make(false, -36, 25ull << 35)},
      {"0", Real()},
      {"-0", Real()},
      {"-0.000e-5", Real()},
      {"000", Real()},
      {"0.1", make(false, -43, 879609302221)},        // above 0.1 by 0.2 of its last place
      {"7.1", make(false, -37, 975816569651)},        // below 7.1 by 0.2 of its last place
      {"1.8315", make(false, -39, 1006877773136)},    // 1.8315 * 2^39 = 1006877773135.872
      {"1099511627775", make(false, 0, 1099511627775)},
      {"1099511627776", make(false, 1, Real::hidden_bit)},
      {"1099511627777", make(false, 1, Real::hidden_bit + 1)},  // a tie: away from zero
      {"-1099511627777", make(true, 1, Real::hidden_bit + 1)},
      {"1099511627779", make(false, 1, Real::hidden_bit + 2)},  // a tie: away from zero
      {"2199023255551", make(false, 2, Real::hidden_bit)},  // a tie that carries
  };
  for (const auto& c : cases) {
    const auto got = real::parse_real(c.text);
    EXPECT_EQ(show(got), show(c.expected)) << c.text;
    // A zero result must have no bit set, so the minus of -0 is dropped.
    if (got && got->is_zero()) {
      EXPECT_EQ(got->bits(), 0u) << c.text << " must be +0";
    }
  }
}

TEST(ParseReal, RejectsBadSyntax) {
  // A number needs a digit beside its point and a digit in its exponent. The last case is a digit
  // outside ASCII, which does not count as one.
  const std::vector<std::string> cases = {
      "", "+", "-", ".", "-.", "e5", ".e5", "5e", "5e+", "5e-", "1.2.3", "12abc", "1,5", " 1", "1 ",
      "--1", "+-1", "1e5.0", "1e5e5", "1e+-5", "$10", "0x10", "inf", "nan", "1d5", "١",
  };
  for (const auto& text : cases) EXPECT_EQ(real::parse_real(text), std::nullopt) << text;
}

TEST(ParseReal, ExponentsUpTo63InMagnitude) {
  // The limit is on the exponent's value, not its length, so leading zeros are fine. It holds
  // whatever the digits are: 0e64 is refused though 0e63 is zero. The range is checked on the
  // combined value: a 1 with 57 zeros and e-63 is simply 1e-6.
  const std::vector<RealCase> cases = {
      {"1e63", std::nullopt},           // a valid exponent, but beyond the largest Real
      {"1e64", std::nullopt},
      {"1e-63", Real()},                // below the smallest Real
      {"1e-64", std::nullopt},
      {"1e+00000063", std::nullopt},
      {"1e-00000063", Real()},
      {"1e-000000064", std::nullopt},
      {"0e63", Real()},
      {"0e64", std::nullopt},
      {"1e999999999999999999999", std::nullopt},
      {"1000000000000000000000000000000000000000000000000000000000e-63", *nearest_real(power_of_ten(-6))},
      {"0.00000000000000000000000000000000000000000000000000001e63", *nearest_real(power_of_ten(10))},
      {"1e38", *nearest_real(power_of_ten(38))},
      {"1e-38", *nearest_real(power_of_ten(-38))},
  };
  for (const auto& c : cases) EXPECT_EQ(show(real::parse_real(c.text)), show(c.expected)) << c.text;
}

TEST(ParseReal, RoundsFirstThenChecksTheRange) {
  const mpq_class top = exact(largest);
  // The largest Reals are 2^87 apart, so 2^86 beyond the largest lies the tie with 2^127, the
  // first value out of range; one less than that still rounds down to the largest.
  const mpq_class half_last_place = power_of_two(highest_exponent - 1);
  // Below 2^-128 rounding still goes to 40 bits, as if exponents went on downwards. The step there
  // would be 2^-168, so the tie lies 2^-169 under the smallest Real.
  const mpq_class bottom = exact(smallest);
  // The tie just under the smallest Real, between (2^40 - 1) * 2^-169 and 2^-128.
  const mpq_class bottom_tie = bottom - power_of_two(lowest_exponent - 2);
  // Whatever rounds to less than the smallest Real is 0, even when the smallest Real is much the
  // nearer: 2.9e-39 reads as 0 although 2^-128 is about 2.94e-39. At the top, in contrast, a value
  // out of range is refused.
  const std::vector<RealCase> cases = {
      {exact_decimal(top), largest},
      {"-" + exact_decimal(top), -largest},
      {exact_decimal(top + half_last_place - 1), largest},
      {exact_decimal(top + half_last_place), std::nullopt},  // the tie rounds up, beyond the range
      {"1.7014118346e38", *nearest_real(mpq_class(17014118346) * power_of_ten(28))},
      {"1.8e38", std::nullopt},
      {decimal_near(bottom, 0), smallest},
      {decimal_near(bottom_tie, 1), smallest},  // rounds up to the smallest Real: kept
      {"-" + decimal_near(bottom_tie, 1), -smallest},
      {decimal_near(bottom_tie, -1), Real()},  // rounds to below the range: 0
      {"-" + decimal_near(bottom_tie, -1), Real()},
      {decimal_near(power_of_two(lowest_exponent + 38), 0), Real()},  // 2^-129
      {"2.9e-39", Real()},
      {"3e-39", *nearest_real(mpq_class(3) * power_of_ten(-39))},
  };
  for (const auto& c : cases) {
    const auto got = real::parse_real(c.text);
    EXPECT_EQ(show(got), show(c.expected)) << c.text;
    // A negative value that falls below the range must also lose its sign.
    if (got && got->is_zero()) {
      EXPECT_EQ(got->bits(), 0u) << c.text << " must be +0";
    }
  }
}

TEST(ParseReal, TakesAtMost64Characters) {
  const std::string one = "1." + std::string(62, '0');
  const std::string pi = "3.14159265358979323846264338327950288419716939937510582097494459";
  // The checks below depend on these texts being exactly 64 characters long, so their sizes are
  // asserted first.
  ASSERT_EQ(one.size(), 64u);
  ASSERT_EQ(pi.size(), 64u);
  EXPECT_EQ(real::parse_real(one), Real(1));
  EXPECT_EQ(show(real::parse_real(pi)), show(make(false, -38, 863554413089)));  // pi * 2^38 = 863554413089.4...
  EXPECT_EQ(real::parse_real(one + "0"), std::nullopt);
  EXPECT_EQ(real::parse_real("-" + one), std::nullopt);
  // 61 zeros and the three characters of the exponent make 64; the exponent counts towards the
  // limit like the digits.
  EXPECT_EQ(real::parse_real(std::string(61, '0') + "e10"), Real());
  EXPECT_EQ(real::parse_real(std::string(62, '0') + "e10"), std::nullopt);
}

// A decimal within one unit of its 50th digit of a 40-bit midpoint reads as the Real on its side.
TEST(ParseReal, DecimalsNearATieRoundToTheirSide) {
  struct Tie {
    Real below;
    Real above;
  };
  // Each pair is two adjacent Reals, in the middle of the range, at both its ends, and across a
  // power of two, where the exponent changes between them.
  const std::vector<Tie> ties = {
      {Real(1), make(false, -39, Real::hidden_bit + 1)},
      {make(false, -43, 879609302221), make(false, -43, 879609302222)},
      {make(false, -1, 2 * Real::hidden_bit - 1), make(false, 0, Real::hidden_bit)},  // the carry
      {make(false, 60, 987654321987), make(false, 60, 987654321988)},
      {make(false, -150, 555555555555), make(false, -150, 555555555556)},
      {smallest, make(false, lowest_exponent, Real::hidden_bit + 1)},
      {make(false, highest_exponent, 2 * Real::hidden_bit - 2), largest},
  };
  for (const auto& tie : ties) {
    // Exact rational arithmetic: the midpoint needs a 41st bit, which no Real has. Averaging the
    // two values also works where their exponents differ.
    const mpq_class midpoint = (exact(tie.below) + exact(tie.above)) / 2;
    for (const bool negative : {false, true}) {
      const std::string sign = negative ? "-" : "";
      // Below and above refer to magnitude, so for negative texts both are negated and `below`
      // stays the one nearer zero.
      const Real below = negative ? -tie.below : tie.below;
      const Real above = negative ? -tie.above : tie.above;
      EXPECT_EQ(show(real::parse_real(sign + decimal_near(midpoint, -1))), show(below)) << show(tie.below);
      EXPECT_EQ(show(real::parse_real(sign + decimal_near(midpoint, 1))), show(above)) << show(tie.below);
    }
  }
  // A tie written out in full goes away from zero.
  EXPECT_EQ(real::parse_real("1.0000000000009094947017729282379150390625"), make(false, -39, Real::hidden_bit + 1));
  EXPECT_EQ(real::parse_real("-1.0000000000009094947017729282379150390625"), make(true, -39, Real::hidden_bit + 1));
  // The tie is 1 + 2^-40, half a step above 1. Lowering its last digit from 5 to 4 is enough to
  // bring the result back to 1, so the reader has to take all 41 digits into account.
  EXPECT_EQ(real::parse_real("1.0000000000009094947017729282379150390624"), Real(1));
}

// A random decimal: up to 60 digits with the point anywhere, an exponent or none, within 64 characters.
std::string random_decimal(std::mt19937_64& random) {
  // Both bounds are included.
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::string text = pick(0, 3) == 0 ? "-" : (pick(0, 5) == 0 ? "+" : "");
  const int digit_count = pick(0, 3) == 0 ? pick(1, 60) : pick(1, 16);
  // -1 means no point, 0 a point before the first digit and digit_count one after the last. There
  // is at least one digit, so the text is valid in each case.
  const int point = pick(-1, digit_count);
  for (int i = 0; i < digit_count; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + pick(0, 9));
  }
  if (point == digit_count) text += '.';
  if (pick(0, 2) != 0) text += (pick(0, 1) ? "e" : "E") + std::to_string(pick(-63, 63));
  // The longest text is a sign, 60 digits, a point and a four-character exponent: 66 characters.
  // Only texts of 65 or 66 get cut, and their exponent starts at the 62nd character or later, so
  // the first 61 hold none of it and the new one is the only one.
  return text.size() <= 64 ? text : text.substr(0, 64 - 3) + "e-1";
}

Real random_real(std::mt19937_64& random) {
  // Setting the hidden bit makes the significand a full 40-bit one, so the result is never zero.
  const std::uint64_t significand = Real::hidden_bit | (random() & Real::fraction_mask);
  // Drawn evenly over the exponents, so tiny and huge values are as frequent as those near 1.
  const int exponent = std::uniform_int_distribution<int>(lowest_exponent, highest_exponent)(random);
  return make((random() & 1) != 0, exponent, significand);
}

TEST(ParseReal, MatchesTheExactOracleOnRandomDecimals) {
  std::mt19937_64 random(20240601);
  for (int n = 0; n < 20000; ++n) {
    const std::string text = random_decimal(random);
    // Many of these decimals lie outside the range, so the comparison also covers refusals and
    // results of zero.
    const auto expected = nearest_real(decimal_value(text));
    ASSERT_EQ(show(real::parse_real(text)), show(expected)) << text;
  }
}

TEST(ParseReal, MatchesTheExactOracleNearRandomTies) {
  std::mt19937_64 random(7);
  for (int n = 0; n < 3000; ++n) {
    const Real x = abs(random_real(random));
    // Half a unit of the last place above x, the tie with the next larger Real; for the largest
    // Real it is the tie at which reading starts to refuse.
    const mpq_class midpoint = exact(x) + power_of_two(x.fields().exponent - 1);
    for (const int nudge : {-1, 0, 1}) {
      const std::string text = decimal_near(midpoint, nudge);
      // The oracle is given the text and not the midpoint, since with a nudge of 0 the 50 digits
      // may cut a longer midpoint and so fall just below the tie.
      ASSERT_EQ(show(real::parse_real(text)), show(nearest_real(decimal_value(text)))) << text;
    }
  }
}

// format_fixed -------------------------------------------------------------------------------

struct FixedCase {
  Real x;
  int width;
  int decimals;
  std::string expected;
};

// value() throws on a refused text, so a bad entry in a table fails its test instead of passing as
// zero.
Real read(const std::string& text) { return real::parse_real(text).value(); }

TEST(FormatFixed, LaysOutTheRoundedValue) {
  // The ties are binary fractions such as 2.5 and 0.125, which a Real holds exactly. A negative
  // value that rounds to zero keeps its minus, and a negative width adds no blanks.
  const std::vector<FixedCase> cases = {
      {read("2.5"), 0, 0, "3"},
      {read("-2.5"), 0, 0, "-3"},
      {read("1.8315"), 9, 5, "  1.83150"},
      {read("-0.75666"), 8, 5, "-0.75666"},
      {read("-0.7566649"), 8, 5, "-0.75666"},
      {read("-0.000001"), 8, 5, "-0.00000"},
      {read("-0.4"), 0, 0, "-0"},
      {read("0.4"), 0, 0, "0"},
      {read("0.5"), 0, 0, "1"},
      {read("0.125"), 0, 2, "0.13"},   // exact ties go away from zero
      {read("-0.125"), 0, 2, "-0.13"},
      {read("0.0625"), 6, 3, " 0.063"},
      {Real(), 8, 5, " 0.00000"},
      {Real(), 0, 0, "0"},
      {Real(), 0, 11, "0.00000000000"},
      {Real(12345), 2, 0, "12345"},     // a longer text is whole
      {Real(12345), 8, 1, " 12345.0"},
      {Real(-12345), -5, 0, "-12345"},
      {Real(7), 3, 12, "7.00000000000"},  // decimals clamped into 0..11
      {Real(7), 3, -1, "  7"},
      {smallest, 0, 11, "0.00000000000"},
      {-smallest, 0, 11, "-0.00000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(real::format_fixed(c.x, c.width, c.decimals), c.expected) << show(c.x) << " " << c.width << " " << c.decimals;
  }
}

TEST(FormatFixed, WritesAtMost11SignificantDigits) {
  // When the 11th significant digit comes before the last decimal place, the rest is zeros:
  // 3333333333.333 is rounded to tenths and then filled up to five decimals. Whole numbers below
  // 2^40 are exact, so 123456789015 is a true tie at the tens.
  const std::vector<FixedCase> cases = {
      {read("0.3333333333333"), 0, 11, "0.33333333333"},
      {read("0.6666666666666"), 0, 11, "0.66666666667"},
      {read("3333333333.333"), 0, 5, "3333333333.30000"},
      {read("123456789012"), 0, 0, "123456789010"},
      {read("123456789012"), 0, 3, "123456789010.000"},
      {read("123456789015"), 0, 0, "123456789020"},  // the 12th digit a tie: away from zero
      {read("-123456789015"), 0, 1, "-123456789020.0"},
      {read("123456789014"), 0, 0, "123456789010"},
      {read("99999999999.5"), 0, 2, "100000000000.00"},  // the carry adds a digit
      {read("0.999999999996"), 0, 11, "1.00000000000"},
      {read("0.999999999994"), 0, 11, "0.99999999999"},
      {read("0.0000123456789012345"), 0, 11, "0.00001234568"},
      {read("1e-20"), 0, 11, "0.00000000000"},
      {largest, 0, 2, "170141183460000000000000000000000000000.00"},
      {-largest, 44, 0, "    -170141183460000000000000000000000000000"},
      {Real(1 << 30), 0, 11, "1073741824.00000000000"},  // exact digits beyond the 11th: zeros
      {Real(2147483647), 0, 0, "2147483647"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(real::format_fixed(c.x, c.width, c.decimals), c.expected) << show(c.x) << " " << c.width << " " << c.decimals;
  }
}

TEST(FormatFixed, MatchesTheExactOracleOnRandomReals) {
  std::mt19937_64 random(31337);
  for (int n = 0; n < 20000; ++n) {
    // Every other value is replaced below by one with an exponent of -80 to 0, which puts its
    // magnitude between 2^-41 and 2^40.
    Real x = random_real(random);
    // Most programs write values near 1: favour them, where every decimal place matters.
    if (n % 2 == 0) x = make(x.is_negative(), std::uniform_int_distribution<int>(-80, 0)(random), x.fields().significand);
    const int width = std::uniform_int_distribution<int>(0, 20)(random);
    // One step past each end of 0..11, so the clamping is compared too.
    const int decimals = std::uniform_int_distribution<int>(-1, 12)(random);
    ASSERT_EQ(real::format_fixed(x, width, decimals), fixed_text(x, width, decimals))
        << show(x) << " " << width << " " << decimals;
  }
}

// Values whose 12th significant digit is 4 or 5 followed by zeros or nines, where a rounding that
// looked at an approximation would go wrong.
TEST(FormatFixed, MatchesTheExactOracleNearDecimalTies) {
  std::mt19937_64 random(99);
  for (int n = 0; n < 5000; ++n) {
    const int leading = std::uniform_int_distribution<int>(-12, 11)(random);
    const std::string digits = std::to_string(std::uniform_int_distribution<std::int64_t>(10'000'000'000, 99'999'999'999)(random));
    // Eleven random digits, then either a 5 as the 12th or 49999, just short of it.
    const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + ((random() & 1) ? "5" : "49999") + "e" +
                             std::to_string(leading);
    // Reading rounds the decimal to 40 bits, so x may lie on either side of the tie. The expected
    // text is therefore worked out from x and not from the digits.
    const Real x = read(text);
    // These let either limit decide the rounding: for a value in the ten thousands, five decimals
    // round at 10^-5, while eleven give way to the 11th significant digit at 10^-6.
    for (const int decimals : {0, 5, 11}) {
      ASSERT_EQ(real::format_fixed(x, 0, decimals), fixed_text(x, 0, decimals)) << text << " " << decimals;
    }
  }
}

// The hexadecimal form: a table of values, and over random Reals of the whole range the exact
// value again, read by the C library's strtod (as other tools read it).
TEST(FormatHexadecimal, WritesTheExactValueInC99Form) {
  // Trailing zeros of the fraction are dropped. The 39 fraction bits take ten hexadecimal digits,
  // or 40 bits, so the lowest bit of the tenth is zero and the largest Real ends in e, not f.
  const std::vector<std::pair<Real, std::string>> cases = {
      {Real(), "0x0p+0"},
      {Real(1), "0x1p+0"},
      {Real::ratio(3, 2), "0x1.8p+0"},
      {Real::ratio(-1, 8), "-0x1p-3"},
      {*real::parse_real("0.1"), "0x1.999999999ap-4"},
      {smallest, "0x1p-128"},
      {largest, "0x1.fffffffffep+126"},
      {-largest, "-0x1.fffffffffep+126"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(real::format_hexadecimal(x), text);
  std::mt19937_64 random(16);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t sign = random() % 2 ? Real::sign_bit : 0;
    // The exponent field runs from 1 to 255 over the whole range of nonzero Reals; zero is covered
    // by the table.
    const Real x = Real::from_bits(sign | ((1 + random() % 255) << Real::fraction_bits) | (random() & Real::fraction_mask));
    const std::string text = real::format_hexadecimal(x);
    // A double has 53 significand bits and a wider exponent range, so it holds each Real exactly
    // and the comparison needs no tolerance.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), x.to_double()) << text;
    ASSERT_LE(text.size(), 21u) << text;  // "-0x1." 10 digits "p-128"
  }
}

}  // namespace
