// rt::cos against MPFR at 200 bits, rounded to 40 bits (halfway cases away from zero) by a
// plain rounding function here: random Reals over every exponent, dense around the origin, next
// to multiples of pi/2 (where cos is tiny), the hardest reductions of every exponent, huge
// arguments, and small ones where the result is 1 or just below it. Also the tables of
// constants the reduction uses and the worked examples in real_vectors.txt.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "real.h"
#include "real_cos.h"
#include "real_cos_reduction.h"
#include "real_vectors.h"

namespace {

using rt::Real;
using test_support::real_to_hex;

constexpr mpfr_prec_t oracle_precision = 200;

class MpfrNumber {
 public:
  explicit MpfrNumber(mpfr_prec_t precision = oracle_precision) { mpfr_init2(value_, precision); }
  ~MpfrNumber() { mpfr_clear(value_); }
  MpfrNumber(const MpfrNumber&) = delete;
  MpfrNumber& operator=(const MpfrNumber&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// The Real significand * 2^exponent, for 0 < significand <= 2^40.
Real from_integer(bool negative, std::uint64_t significand, int exponent) {
  if (significand == (std::uint64_t{1} << 40)) {
    significand >>= 1;
    ++exponent;
  }
  while (significand < Real::hidden_bit) {
    significand <<= 1;
    --exponent;
  }
  return Real::from_fields(negative, exponent, significand);
}

void set_mpfr(mpfr_ptr target, Real x) {
  const Real::Fields fields = x.fields();
  mpfr_set_ui_2exp(target, fields.significand, fields.exponent, MPFR_RNDN);  // exact
  if (fields.negative) mpfr_neg(target, target, MPFR_RNDN);
}

// value (nonzero, within the range of Real) rounded to 40 bits, halfway cases away from zero.
Real round_to_real(mpfr_srcptr value) {
  MpfrNumber scaled;
  const long exponent = mpfr_get_exp(value);  // |value| in [2^(exponent-1), 2^exponent)
  mpfr_abs(scaled.get(), value, MPFR_RNDN);
  mpfr_mul_2si(scaled.get(), scaled.get(), 40 - exponent, MPFR_RNDN);  // in [2^39, 2^40)
  MpfrNumber whole;
  mpfr_floor(whole.get(), scaled.get());
  mpfr_sub(scaled.get(), scaled.get(), whole.get(), MPFR_RNDN);
  std::uint64_t significand = mpfr_get_ui(whole.get(), MPFR_RNDN);
  if (mpfr_cmp_d(scaled.get(), 0.5) >= 0) ++significand;
  return from_integer(mpfr_signbit(value) != 0, significand, static_cast<int>(exponent) - 40);
}

Real correctly_rounded_cos(Real x) {
  MpfrNumber argument, result;
  set_mpfr(argument.get(), x);
  mpfr_cos(result.get(), argument.get(), MPFR_RNDN);
  return round_to_real(result.get());
}

// |result - cos x| in units of the last place of cos x.
double error_in_ulps(Real x, Real result) {
  MpfrNumber argument, exact, difference;
  set_mpfr(argument.get(), x);
  mpfr_cos(exact.get(), argument.get(), MPFR_RNDN);
  set_mpfr(difference.get(), result);
  mpfr_sub(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
  mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
  mpfr_mul_2si(difference.get(), difference.get(), 40 - mpfr_get_exp(exact.get()), MPFR_RNDN);
  return mpfr_get_d(difference.get(), MPFR_RNDN);
}

// Checks rt::cos on every argument: all correctly rounded, and says how far off the worst was.
void expect_correctly_rounded(const std::string& name, const std::vector<Real>& arguments) {
  std::size_t wrong = 0;
  double worst_error = 0;
  for (const Real x : arguments) {
    const Real result = rt::cos(x);
    const Real expected = correctly_rounded_cos(x);
    if (result != expected) {
      if (++wrong <= 10) {
        ADD_FAILURE() << name << ": cos " << real_to_hex(x) << " gave " << real_to_hex(result) << ", expected "
                      << real_to_hex(expected);
      }
      worst_error = std::max(worst_error, error_in_ulps(x, result));
    }
  }
  // The worst error of a correctly rounded result is at most half a unit.
  std::cout << name << ": " << arguments.size() - wrong << " of " << arguments.size()
            << " correctly rounded; largest error of the others " << worst_error << " ulp\n";
  EXPECT_EQ(wrong, 0u) << name;
}

std::mt19937_64& random_engine() {
  static std::mt19937_64 engine(20240601);
  return engine;
}

// A Real with a random sign, random fraction bits and a biased exponent in [low, high].
Real random_real(int low, int high) {
  auto& engine = random_engine();
  const auto exponent = std::uniform_int_distribution<int>(low, high)(engine);
  const std::uint64_t bits = engine();
  return Real::from_bits((bits & Real::sign_bit) | (static_cast<std::uint64_t>(exponent) << Real::fraction_bits) |
                         (bits & Real::fraction_mask));
}

std::vector<Real> random_reals(std::size_t count, int low, int high) {
  std::vector<Real> reals;
  for (std::size_t i = 0; i < count; ++i) reals.push_back(random_real(low, high));
  return reals;
}

// The Reals next to x, count steps of the last place on either side (x positive, not near a
// power of two in the cases used here).
void add_neighbours(std::vector<Real>& reals, Real x, int count) {
  for (int step = -count; step <= count; ++step) reals.push_back(Real::from_bits(x.bits() + step));
}

TEST(RealCosConstants, TwoOverPiAndHalfPiAreTheirFirstBits) {
  MpfrNumber value(1000);
  mpfr_const_pi(value.get(), MPFR_RNDN);
  mpfr_ui_div(value.get(), 2, value.get(), MPFR_RNDN);
  for (const std::uint64_t word : rt::cos_detail::two_over_pi_bits) {
    mpfr_mul_2ui(value.get(), value.get(), 64, MPFR_RNDN);
    MpfrNumber whole(1000);
    mpfr_floor(whole.get(), value.get());
    EXPECT_EQ(mpfr_get_ui(whole.get(), MPFR_RNDN), word);
    mpfr_sub(value.get(), value.get(), whole.get(), MPFR_RNDN);
  }

  mpfr_const_pi(value.get(), MPFR_RNDN);
  mpfr_mul_2ui(value.get(), value.get(), 126, MPFR_RNDN);  // pi/2 * 2^127
  MpfrNumber half_pi(1000);
  mpfr_set_ui(half_pi.get(), static_cast<std::uint64_t>(rt::cos_detail::half_pi >> 64), MPFR_RNDN);
  mpfr_mul_2ui(half_pi.get(), half_pi.get(), 64, MPFR_RNDN);
  mpfr_add_ui(half_pi.get(), half_pi.get(), static_cast<std::uint64_t>(rt::cos_detail::half_pi), MPFR_RNDN);
  mpfr_sub(value.get(), value.get(), half_pi.get(), MPFR_RNDN);
  EXPECT_GE(mpfr_cmp_ui(value.get(), 0), 0);
  EXPECT_LT(mpfr_cmp_ui(value.get(), 1), 0);
}

TEST(RealCos, WorkedExamples) {
  const auto vectors = test_support::read_real_vectors(TEST_DATA_DIR "/real_vectors.txt", "cos");
  ASSERT_FALSE(vectors.empty());
  for (const auto& vector : vectors) {
    ASSERT_EQ(vector.operands.size(), 1u) << vector.text;
    EXPECT_EQ(real_to_hex(rt::cos(vector.operands[0])), real_to_hex(vector.value)) << vector.text;
  }
}

TEST(RealCos, ResultOneAndJustBelowOne) {
  const Real one(1);
  const Real below_one = Real::from_bits(one.bits() - 1);  // 1 - 2^-40
  const Real two_to_minus_20 = Real::from_fields(false, -59, Real::hidden_bit);
  struct Case {
    Real x;
    Real expected;
  };
  const Case cases[] = {
      {Real(), one},
      {Real::from_bits(Real::hidden_bit), one},                // the smallest Real
      {Real::from_bits(two_to_minus_20.bits() - 1), one},      // cos just above 1 - 2^-41
      {two_to_minus_20, one},                                  // 1 - 2^-41 + 2^-80/24: rounds up
      {-two_to_minus_20, one},
      {Real::from_bits(two_to_minus_20.bits() + 1), below_one},  // now below the midpoint
      {Real::from_fields(true, -58, Real::hidden_bit), Real::from_bits(one.bits() - 2)},  // 1 - 2^-39
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_to_hex(rt::cos(c.x)), real_to_hex(c.expected)) << "cos " << real_to_hex(c.x);
    EXPECT_EQ(real_to_hex(correctly_rounded_cos(c.x)), real_to_hex(c.expected)) << "oracle " << real_to_hex(c.x);
  }

  std::vector<Real> small = random_reals(20000, Real::exponent_bias - 30, Real::exponent_bias - 10);
  add_neighbours(small, two_to_minus_20, 50);
  expect_correctly_rounded("small arguments", small);
}

TEST(RealCos, EveryExponent) {
  std::vector<Real> reals = random_reals(100000, 1, 255);
  const Real largest = Real::from_bits(Real::magnitude_mask);
  reals.push_back(largest);
  reals.push_back(-largest);
  expect_correctly_rounded("every exponent", reals);
}

TEST(RealCos, HugeArguments) {
  expect_correctly_rounded("huge arguments", random_reals(50000, Real::exponent_bias + 60, 255));
}

TEST(RealCos, AroundTheOrigin) {
  // Uniform in [-10, 10] on the grid of 2^-36, plus the edge of the unreduced range, 3/4.
  std::vector<Real> reals;
  std::uniform_int_distribution<std::int64_t> grid(-10 * (std::int64_t{1} << 36), 10 * (std::int64_t{1} << 36));
  for (int i = 0; i < 100000; ++i) {
    const std::int64_t k = grid(random_engine());
    if (k != 0) reals.push_back(from_integer(k < 0, static_cast<std::uint64_t>(k < 0 ? -k : k), -36));
  }
  add_neighbours(reals, Real::ratio(3, 4), 20);
  expect_correctly_rounded("around the origin", reals);
}

TEST(RealCos, NearMultiplesOfHalfPi) {
  // The Reals nearest to n * pi/2 and their neighbours, for small n and for n up to 2^100.
  std::vector<Real> reals;
  MpfrNumber half_pi(400), multiple(400);
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  auto add_multiple = [&](std::uint64_t n, int scale) {
    mpfr_mul_ui(multiple.get(), half_pi.get(), n, MPFR_RNDN);
    mpfr_mul_2ui(multiple.get(), multiple.get(), scale, MPFR_RNDN);
    add_neighbours(reals, round_to_real(multiple.get()), 3);
  };
  for (std::uint64_t n = 1; n <= 2000; ++n) add_multiple(n, 0);
  std::uniform_int_distribution<std::uint64_t> any(1, std::uint64_t{1} << 40);
  std::uniform_int_distribution<int> scale(0, 60);
  for (int i = 0; i < 5000; ++i) add_multiple(any(random_engine()), scale(random_engine()));
  expect_correctly_rounded("near multiples of pi/2", reals);
}

// The 40-bit m for which m * 2^e comes nearest to a multiple of pi/2: multiples of the
// denominators of the continued fraction of 2^e * 2/pi (modulo 1) that reach [2^39, 2^40), and
// the intermediate fractions between them.
std::vector<std::uint64_t> nearest_significands(int exponent) {
  MpfrNumber alpha(1200), rest(1200), whole(1200);
  mpfr_const_pi(alpha.get(), MPFR_RNDN);
  mpfr_ui_div(alpha.get(), 2, alpha.get(), MPFR_RNDN);
  mpfr_mul_2si(alpha.get(), alpha.get(), exponent, MPFR_RNDN);
  mpfr_frac(rest.get(), alpha.get(), MPFR_RNDN);
  constexpr std::uint64_t low = std::uint64_t{1} << 39, high = std::uint64_t{1} << 40;
  std::vector<std::uint64_t> candidates;
  std::uint64_t previous = 0, current = 1;  // denominators q(k-1), q(k)
  while (current < high && mpfr_zero_p(rest.get()) == 0) {
    mpfr_ui_div(rest.get(), 1, rest.get(), MPFR_RNDN);
    mpfr_floor(whole.get(), rest.get());
    mpfr_sub(rest.get(), rest.get(), whole.get(), MPFR_RNDN);
    const double quotient = mpfr_get_d(whole.get(), MPFR_RNDN);
    for (std::uint64_t j = std::max<std::uint64_t>(1, (low + current - 1) / current), count = 0;
         j * current < high && count < 8; ++j, ++count) {
      candidates.push_back(j * current);
    }
    for (std::uint64_t j = 1; j <= 8 && j <= quotient && previous + j * current < high; ++j) {
      if (previous + j * current >= low) candidates.push_back(previous + j * current);
    }
    const std::uint64_t next = quotient * static_cast<double>(current) + static_cast<double>(previous) < 2.0 * high
                                   ? static_cast<std::uint64_t>(quotient) * current + previous
                                   : high;
    previous = current;
    current = next;
  }
  return candidates;
}

TEST(RealCos, HardestReductions) {
  std::vector<Real> reals;
  for (int exponent = -40; exponent <= 87; ++exponent) {
    for (const std::uint64_t m : nearest_significands(exponent)) {
      const Real x = Real::from_fields(false, exponent, m);
      if (x >= Real::ratio(3, 4)) add_neighbours(reals, x, 1);
    }
  }
  expect_correctly_rounded("hardest reductions", reals);
}

}  // namespace
