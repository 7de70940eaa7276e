// real::cos against MPFR at 200 bits, rounded to 40 bits (halfway cases away from zero) by the
// tests' own rounding (rounding_oracle.h): random Reals over every exponent, dense around the
// origin, next to multiples of pi/2 (where cos is tiny), the hardest reductions of every
// exponent, huge arguments, and small ones where the result is 1 or just below it. Also the
// tables of constants the reduction uses, the worked examples in real_vectors.txt, and the
// evaluation over double held to the error bound its band of doubt relies on.

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "real/real.h"
#include "real/real_cos.h"
#include "real/real_cos_kernel.h"
#include "real/real_cos_reduction.h"
#include "tests/real_vectors.h"
#include "tests/half_pi_approaches.h"
#include "tests/rounding_oracle.h"

namespace {

using real::Real;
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
Real round_to_real(mpfr_srcptr value) { return test_support::nearest_real(value).value(); }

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

// Checks real::cos on every argument: all correctly rounded. Says how many were, and the largest
// error in units of the last place (below 1/2 when all are).
void expect_correctly_rounded(const std::string& name, const std::vector<Real>& arguments) {
  std::size_t wrong = 0;
  double worst_error = 0;
  for (const Real x : arguments) {
    const Real result = real::cos(x);
    const Real expected = correctly_rounded_cos(x);
    worst_error = std::max(worst_error, error_in_ulps(x, result));
    if (result != expected && ++wrong <= 10) {
      ADD_FAILURE() << name << ": cos " << real_to_hex(x) << " gave " << real_to_hex(result) << ", expected "
                    << real_to_hex(expected);
    }
  }
  std::cout << name << ": " << arguments.size() - wrong << " of " << arguments.size()
            << " correctly rounded, largest error " << std::setprecision(9) << worst_error << " ulp\n";
  EXPECT_EQ(wrong, 0u) << name;
}

std::mt19937_64& random_engine() {
  static std::mt19937_64 engine(20240601);
  return engine;
}

// A Real with a random sign, random fraction bits and a biased exponent in [low, high].
Real random_real(int low, int high, std::mt19937_64& engine = random_engine()) {
  const auto exponent = std::uniform_int_distribution<int>(low, high)(engine);
  const std::uint64_t bits = engine();
  return Real::from_bits((bits & Real::sign_bit) | (static_cast<std::uint64_t>(exponent) << Real::fraction_bits) |
                         (bits & Real::fraction_mask));
}

std::vector<Real> random_reals(std::size_t count, int low, int high, std::mt19937_64& engine = random_engine()) {
  std::vector<Real> reals;
  for (std::size_t i = 0; i < count; ++i) reals.push_back(random_real(low, high, engine));
  return reals;
}

// The Reals next to x, count steps of the last place on either side (x positive, not near a
// power of two in the cases used here).
void add_neighbours(std::vector<Real>& reals, Real x, int count) {
  for (int step = -count; step <= count; ++step) reals.push_back(Real::from_bits(x.bits() + step));
}

// Those m * 2^e of at least 3/4, for every exponent e from low to high (by default every one
// that has them), and their neighbours.
std::vector<Real> hardest_reduction_arguments(int low = -40, int high = 87) {
  std::vector<Real> reals;
  for (int exponent = low; exponent <= high; ++exponent) {
    for (const std::uint64_t m : test_support::significands_nearest_half_pi_multiples(exponent)) {
      const Real x = Real::from_fields(false, exponent, m);
      if (x >= Real::ratio(3, 4)) add_neighbours(reals, x, 1);
    }
  }
  return reals;
}

TEST(RealCosConstants, TwoOverPiAndHalfPiAreTheirFirstBits) {
  MpfrNumber value(1000);
  mpfr_const_pi(value.get(), MPFR_RNDN);
  mpfr_ui_div(value.get(), 2, value.get(), MPFR_RNDN);
  for (const std::uint64_t word : real::cos_detail::two_over_pi_bits) {
    mpfr_mul_2ui(value.get(), value.get(), 64, MPFR_RNDN);
    MpfrNumber whole(1000);
    mpfr_floor(whole.get(), value.get());
    EXPECT_EQ(mpfr_get_ui(whole.get(), MPFR_RNDN), word);
    mpfr_sub(value.get(), value.get(), whole.get(), MPFR_RNDN);
  }

  mpfr_const_pi(value.get(), MPFR_RNDN);
  mpfr_mul_2ui(value.get(), value.get(), 126, MPFR_RNDN);  // pi/2 * 2^127
  MpfrNumber half_pi(1000);
  mpfr_set_ui(half_pi.get(), static_cast<std::uint64_t>(real::cos_detail::half_pi >> 64), MPFR_RNDN);
  mpfr_mul_2ui(half_pi.get(), half_pi.get(), 64, MPFR_RNDN);
  mpfr_add_ui(half_pi.get(), half_pi.get(), static_cast<std::uint64_t>(real::cos_detail::half_pi), MPFR_RNDN);
  mpfr_sub(value.get(), value.get(), half_pi.get(), MPFR_RNDN);
  EXPECT_GE(mpfr_cmp_ui(value.get(), 0), 0);
  EXPECT_LT(mpfr_cmp_ui(value.get(), 1), 0);
}

using real::cos_detail::uint128;

void set_mpfr(mpfr_ptr target, uint128 significand, long exponent) {
  mpfr_set_ui(target, static_cast<std::uint64_t>(significand >> 64), MPFR_RNDN);
  mpfr_mul_2ui(target, target, 64, MPFR_RNDN);
  mpfr_add_ui(target, target, static_cast<std::uint64_t>(significand), MPFR_RNDN);
  mpfr_mul_2si(target, target, exponent, MPFR_RNDN);
}

// log2 |approximation / exact - 1|.
double log2_relative_error(mpfr_srcptr approximation, mpfr_srcptr exact) {
  MpfrNumber error(400);
  mpfr_div(error.get(), approximation, exact, MPFR_RNDN);
  mpfr_sub_ui(error.get(), error.get(), 1, MPFR_RNDN);
  if (mpfr_zero_p(error.get())) return -1000;
  mpfr_abs(error.get(), error.get(), MPFR_RNDN);
  mpfr_log2(error.get(), error.get(), MPFR_RNDN);
  return mpfr_get_d(error.get(), MPFR_RNDN);
}

// The kernels are far more accurate than a 40-bit result needs, so that no rounding of a
// cosine comes out wrong; this holds them to it.
constexpr double kernel_accuracy = -117;

TEST(RealCosKernel, CosAndSinWithinTheirBound) {
  std::vector<real::cos_detail::ReducedArgument> angles = {
      {real::cos_detail::half_pi, 0},  // pi/4, the largest reduced argument
      {uint128{1} << 127, 0},
      {~uint128{0}, 60},
  };
  auto& engine = random_engine();
  std::uniform_int_distribution<int> scale(0, 60);
  for (int i = 0; i < 20000; ++i) {
    const uint128 bits = uint128{engine()} << 64 | engine();
    const uint128 significand = bits | uint128{1} << 127;
    const int s = i % 2 == 0 ? 0 : scale(engine);
    if (s == 0 && significand > real::cos_detail::half_pi) continue;  // above pi/4
    angles.push_back({significand, s});
  }
  MpfrNumber y(400), exact(400), computed(400);
  double worst_cos = -1000, worst_sin = -1000;
  for (const auto& angle : angles) {
    set_mpfr(y.get(), angle.significand, -128 - angle.scale);
    const real::cos_detail::WideValue cos_value = real::cos_detail::cos_kernel(angle);
    set_mpfr(computed.get(), cos_value.significand, cos_value.exponent);
    mpfr_cos(exact.get(), y.get(), MPFR_RNDN);
    worst_cos = std::max(worst_cos, log2_relative_error(computed.get(), exact.get()));
    const real::cos_detail::WideValue sin_value = real::cos_detail::sin_kernel(angle);
    set_mpfr(computed.get(), sin_value.significand, sin_value.exponent);
    mpfr_sin(exact.get(), y.get(), MPFR_RNDN);
    worst_sin = std::max(worst_sin, log2_relative_error(computed.get(), exact.get()));
    ASSERT_EQ(cos_value.significand >> 127, 1u);
    ASSERT_EQ(sin_value.significand >> 127, 1u);
  }
  std::cout << "kernels: largest relative error 2^" << worst_cos << " (cos), 2^" << worst_sin << " (sin)\n";
  EXPECT_LT(worst_cos, kernel_accuracy);
  EXPECT_LT(worst_sin, kernel_accuracy);
}

TEST(RealCosReduction, QuadrantSignAndAngle) {
  std::vector<Real> arguments = hardest_reduction_arguments();
  for (const Real x : random_reals(20000, Real::exponent_bias - 1, 255)) {
    if (abs(x) >= Real::ratio(3, 4)) arguments.push_back(abs(x));
  }
  MpfrNumber product(1200), nearest(1200), angle(1200), computed(400), half_pi(1200);
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  mpz_t quotient;
  mpz_init(quotient);
  double worst = -1000;
  int largest_scale = 0;
  for (const Real x : arguments) {
    const Real::Fields fields = x.fields();
    set_mpfr(product.get(), x);
    mpfr_div(product.get(), product.get(), half_pi.get(), MPFR_RNDN);  // x * 2/pi
    mpfr_rint(nearest.get(), product.get(), MPFR_RNDN);
    mpfr_sub(angle.get(), product.get(), nearest.get(), MPFR_RNDN);
    mpfr_get_z(quotient, nearest.get(), MPFR_RNDN);
    const bool negative = mpfr_sgn(angle.get()) < 0;
    mpfr_abs(angle.get(), angle.get(), MPFR_RNDN);
    mpfr_mul(angle.get(), angle.get(), half_pi.get(), MPFR_RNDN);

    const real::cos_detail::Reduction reduction = real::cos_detail::reduce_argument(fields.significand, fields.exponent);
    ASSERT_EQ(reduction.quadrant, mpz_fdiv_ui(quotient, 4)) << real_to_hex(x);
    ASSERT_EQ(reduction.negative, negative) << real_to_hex(x);
    ASSERT_EQ(reduction.angle.significand >> 127, 1u) << real_to_hex(x);
    set_mpfr(computed.get(), reduction.angle.significand, -128 - reduction.angle.scale);
    worst = std::max(worst, log2_relative_error(computed.get(), angle.get()));
    largest_scale = std::max(largest_scale, reduction.angle.scale);
  }
  mpz_clear(quotient);
  std::cout << "reduction: largest relative error 2^" << worst << " of the reduced argument, the smallest below 2^"
            << -largest_scale << "\n";
  EXPECT_LT(worst, kernel_accuracy);
  // The arguments do reach the closest approaches of Reals to multiples of pi/2 (about 2^-45.2).
  EXPECT_GE(largest_scale, 44);
}

TEST(RealCos, WorkedExamples) {
  const auto vectors = test_support::read_real_vectors(TEST_DATA_DIR "/real_vectors.txt", "cos");
  ASSERT_FALSE(vectors.empty());
  for (const auto& vector : vectors) {
    ASSERT_EQ(vector.operands.size(), 1u) << vector.text;
    EXPECT_EQ(real_to_hex(real::cos(vector.operands[0])), real_to_hex(vector.value)) << vector.text;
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
    EXPECT_EQ(real_to_hex(real::cos(c.x)), real_to_hex(c.expected)) << "cos " << real_to_hex(c.x);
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

// The Real nearest to n * 2^scale * pi/2.
Real nearest_to_multiple_of_half_pi(std::uint64_t n, long scale) {
  MpfrNumber multiple(400);
  mpfr_const_pi(multiple.get(), MPFR_RNDN);
  mpfr_div_2ui(multiple.get(), multiple.get(), 1, MPFR_RNDN);
  mpfr_mul_ui(multiple.get(), multiple.get(), n, MPFR_RNDN);
  mpfr_mul_2si(multiple.get(), multiple.get(), scale, MPFR_RNDN);
  return round_to_real(multiple.get());
}

TEST(RealCos, NearMultiplesOfHalfPi) {
  // The Reals nearest to n * pi/2 and their neighbours, for small n and for n up to 2^100.
  std::vector<Real> reals;
  auto add_multiple = [&](std::uint64_t n, int scale) { add_neighbours(reals, nearest_to_multiple_of_half_pi(n, scale), 3); };
  for (std::uint64_t n = 1; n <= 2000; ++n) add_multiple(n, 0);
  std::uniform_int_distribution<std::uint64_t> any(1, std::uint64_t{1} << 40);
  std::uniform_int_distribution<int> scale(0, 60);
  for (int i = 0; i < 5000; ++i) add_multiple(any(random_engine()), scale(random_engine()));
  expect_correctly_rounded("near multiples of pi/2", reals);
}

TEST(RealCos, HardestReductions) { expect_correctly_rounded("hardest reductions", hardest_reduction_arguments()); }

// ---- The evaluation over double, below 1024 ----

// Its arguments, 2^-20 <= x < 1024 and positive as it takes them: random ones of every exponent,
// the edges of its ranges (2^-20, pi/4, 2.35, 3 pi/4, 1024), the Reals nearest to the multiples
// of pi/2 below 1024 (where the result is tiny) and the hardest reductions there. An engine of
// its own, so that the other tests draw what they drew before.
const std::vector<Real>& double_path_arguments() {
  static const std::vector<Real> arguments = [] {
    std::mt19937_64 engine(1024);
    std::vector<Real> reals;
    for (const Real x : random_reals(100000, Real::exponent_bias - 20, Real::exponent_bias + 9, engine)) {
      reals.push_back(abs(x));
    }
    const std::uint64_t two_to_minus_20 = Real::from_fields(false, -59, Real::hidden_bit).bits();
    const std::uint64_t two_to_10 = Real(1024).bits();
    for (std::uint64_t step = 0; step < 20; ++step) {
      reals.push_back(Real::from_bits(two_to_minus_20 + step));
      reals.push_back(Real::from_bits(two_to_10 - 1 - step));
    }
    add_neighbours(reals, nearest_to_multiple_of_half_pi(1, -1), 20);  // pi/4
    add_neighbours(reals, Real::ratio(235, 100), 20);
    add_neighbours(reals, nearest_to_multiple_of_half_pi(3, -1), 20);  // 3 pi/4
    for (std::uint64_t n = 1; n <= 651; ++n) {  // 651 pi/2 = 1022.6
      add_neighbours(reals, nearest_to_multiple_of_half_pi(n, 0), 3);
    }
    for (const Real x : hardest_reduction_arguments(-40, -30)) reals.push_back(x);  // all below 2^10
    return reals;
  }();
  return arguments;
}

// Which series the evaluation sums for x: that of sin r where the nearest multiple of pi/2 is an
// odd one, of cos r where it is even; either next to an odd multiple of pi/4, where the code's
// own n may differ.
enum class Series { cos, sin, either };

Series series_of(Real x) {
  MpfrNumber quotient, nearest;
  set_mpfr(quotient.get(), x);
  mpfr_const_pi(nearest.get(), MPFR_RNDN);
  mpfr_div(quotient.get(), quotient.get(), nearest.get(), MPFR_RNDN);
  mpfr_mul_2ui(quotient.get(), quotient.get(), 1, MPFR_RNDN);  // x * 2/pi
  mpfr_rint(nearest.get(), quotient.get(), MPFR_RNDN);
  mpfr_sub(quotient.get(), quotient.get(), nearest.get(), MPFR_RNDN);
  mpfr_abs(quotient.get(), quotient.get(), MPFR_RNDN);
  if (mpfr_cmp_d(quotient.get(), 0.5 - 0x1p-30) > 0) return Series::either;
  return mpfr_get_ui(nearest.get(), MPFR_RNDN) % 2 == 1 ? Series::sin : Series::cos;
}

// The error bound the code claims for that series, in units of the last place of its result.
double claimed_bound(Series series) {
  using real::cos_detail::cos_series_error;
  using real::cos_detail::sin_series_error;
  if (series == Series::sin) return sin_series_error;
  return series == Series::cos ? cos_series_error : std::max(cos_series_error, sin_series_error);
}

// A unit of the last place of the double value.
mpq_class unit_of(double value) {
  mpq_class unit(1);
  const int exponent = std::ilogb(value) - 52;
  if (exponent >= 0) mpq_mul_2exp(unit.get_mpq_t(), unit.get_mpq_t(), static_cast<unsigned long>(exponent));
  else mpq_div_2exp(unit.get_mpq_t(), unit.get_mpq_t(), static_cast<unsigned long>(-exponent));
  return unit;
}

// |value - cos x| in units of the last place of value.
double error_in_units(Real x, double value) {
  MpfrNumber argument, difference;
  set_mpfr(argument.get(), x);
  mpfr_cos(difference.get(), argument.get(), MPFR_RNDN);
  mpfr_d_sub(difference.get(), value, difference.get(), MPFR_RNDN);
  mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
  mpfr_mul_2si(difference.get(), difference.get(), 52 - std::ilogb(value), MPFR_RNDN);
  return mpfr_get_d(difference.get(), MPFR_RNDN);
}

// The error the comment of real_cos.cpp derives holds on every argument, series by series.
TEST(RealCosOverDouble, ErrorWithinTheClaimedBound) {
  double worst[3] = {0, 0, 0};
  int failures = 0;
  for (const Real x : double_path_arguments()) {
    ASSERT_TRUE(x.to_double() >= 0x1p-20 && x.to_double() < 1024) << real_to_hex(x);
    const double value = real::cos_detail::cos_over_double(x.to_double());
    const Series series = series_of(x);
    const double error = error_in_units(x, value);
    worst[static_cast<int>(series)] = std::max(worst[static_cast<int>(series)], error);
    if (error > claimed_bound(series) && ++failures <= 10) {
      ADD_FAILURE() << "cos " << real_to_hex(x) << " over double errs by " << std::setprecision(4) << error
                    << " units, above " << claimed_bound(series);
    }
  }
  std::cout << "over double: " << double_path_arguments().size() << " arguments, largest error " << worst[0]
            << " units (cos r), " << worst[1] << " (sin r), " << worst[2] << " (either)\n";
  EXPECT_EQ(failures, 0);
}

// A result taken from the evaluation lies farther from a halfway point than the claimed bound:
// every value within the bound of it rounds alike, so the exact cosine does too. And real::cos
// does take it.
TEST(RealCosOverDouble, DoubtBandCoversTheClaimedBound) {
  std::size_t taken = 0;
  int failures = 0;
  for (const Real x : double_path_arguments()) {
    const double value = real::cos_detail::cos_over_double(x.to_double());
    if (!real::cos_detail::clear_of_halfway(value)) continue;
    ++taken;
    const mpq_class exact_value(value);
    const mpq_class reach = mpq_class(claimed_bound(series_of(x))) * unit_of(value);
    const std::optional<Real> rounded = test_support::nearest_real(exact_value);
    const bool alike = test_support::nearest_real(exact_value - reach) == rounded &&
                       test_support::nearest_real(exact_value + reach) == rounded;
    if (!alike && ++failures <= 10) {
      ADD_FAILURE() << "cos " << real_to_hex(x) << " over double gave " << std::hexfloat << value
                    << std::defaultfloat << ", which a halfway point lies within " << std::setprecision(4)
                    << claimed_bound(series_of(x)) << " units of";
    }
    if (real::cos(x) != rounded && ++failures <= 10) {
      ADD_FAILURE() << "cos " << real_to_hex(x) << " is not the rounded result over double";
    }
  }
  std::cout << "over double: " << taken << " of " << double_path_arguments().size() << " results taken\n";
  EXPECT_EQ(failures, 0);
  EXPECT_LT(taken, double_path_arguments().size());  // some are left to the integer path
}

}  // namespace
