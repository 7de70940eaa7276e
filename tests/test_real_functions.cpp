// real::sqrt, exp, ln, sin, tan and atan against MPFR, each rounded exactly: MPFR's result to 41
// bits toward zero is the exact value cut below its halfway bit, so that bit alone says which way
// the rule rounds (halfway cases away from zero). Random Reals over every exponent, the results
// that lie nearest to halfway points (searched: tests/data/function_hard_cases.txt; and built:
// near 1 and near the squares of halfway points), the exact points, the hardest reductions of
// sin and tan, the stops of the domains and the range; and each evaluation held to its claimed
// error bound: the one over double to the bound its band of doubt relies on, the one over
// integers to 2^-117.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "real/real.h"
#include "real/real_function_tables.h"
#include "real/real_functions.h"
#include "real/real_functions_detail.h"
#include "real/real_internals.h"
#include "tests/half_pi_approaches.h"
#include "tests/real_vectors.h"

namespace {

using real::Real;
using test_support::real_to_hex;
namespace detail = real::functions_detail;

class MpfrNumber {
 public:
  explicit MpfrNumber(mpfr_prec_t precision = 200) { mpfr_init2(value_, precision); }
  ~MpfrNumber() { mpfr_clear(value_); }
  MpfrNumber(const MpfrNumber&) = delete;
  MpfrNumber& operator=(const MpfrNumber&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

void set_mpfr(mpfr_ptr target, Real x) {
  const Real::Fields fields = x.fields();
  mpfr_set_ui_2exp(target, fields.significand, fields.exponent, MPFR_RNDN);  // exact
  if (fields.negative) mpfr_neg(target, target, MPFR_RNDN);
}

void set_mpfr(mpfr_ptr target, detail::uint128 significand, long exponent) {
  mpfr_set_ui(target, static_cast<std::uint64_t>(significand >> 64), MPFR_RNDN);
  mpfr_mul_2ui(target, target, 64, MPFR_RNDN);
  mpfr_add_ui(target, target, static_cast<std::uint64_t>(significand), MPFR_RNDN);
  mpfr_mul_2si(target, target, exponent, MPFR_RNDN);
}

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Function {
  const char* name;
  Real (*real)(Real);
  MpfrFunction mpfr;
};

const Function sqrt_function{"sqrt", real::sqrt, mpfr_sqrt};
const Function exp_function{"exp", real::exp, mpfr_exp};
const Function ln_function{"ln", real::ln, mpfr_log};
const Function sin_function{"sin", real::sin, mpfr_sin};
const Function tan_function{"tan", real::tan, mpfr_tan};
const Function atan_function{"atan", real::atan, mpfr_atan};
const Function* const all_functions[] = {&sqrt_function, &exp_function, &ln_function,
                                         &sin_function, &tan_function, &atan_function};

// A result: a Real or the code of a runtime error stop.
struct Outcome {
  std::optional<int> error;
  Real value;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string describe(const Outcome& outcome) {
  return outcome.error ? "error " + std::to_string(*outcome.error) : real_to_hex(outcome.value);
}

// A double rounded as a result is.
Outcome rounded(double value) {
  try {
    return {std::nullopt, real::real_internals::round_to_real(value)};
  } catch (const real::RuntimeError& error) {
    return {error.code, Real()};
  }
}

Outcome outcome_of(const Function& f, Real x) {
  try {
    return {std::nullopt, f.real(x)};
  } catch (const real::RuntimeError& error) {
    return {error.code, Real()};
  }
}

// The rule's result of f at x: outside the domain 207; the exact value rounded to 40 bits,
// halfway cases away from zero; above the range 205, below it 0.
Outcome exactly_rounded(const Function& f, Real x) {
  if ((f.mpfr == mpfr_sqrt && x.is_negative()) || (f.mpfr == mpfr_log && x <= Real())) return {207, Real()};
  MpfrNumber argument(64), cut(41);
  set_mpfr(argument.get(), x);
  f.mpfr(cut.get(), argument.get(), MPFR_RNDZ);
  if (mpfr_zero_p(cut.get())) return {std::nullopt, Real()};
  // cut = wide * 2^exponent with wide in [2^40, 2^41): the kept bits and the halfway bit.
  mpz_t integer;
  mpz_init(integer);
  long exponent = mpfr_get_z_2exp(integer, cut.get());
  const bool negative = mpz_sgn(integer) < 0;
  mpz_abs(integer, integer);
  const auto length = static_cast<long>(mpz_sizeinbase(integer, 2));
  mpz_mul_2exp(integer, integer, static_cast<unsigned long>(41 - length));
  exponent -= 41 - length;
  const std::uint64_t wide = mpz_get_ui(integer);
  mpz_clear(integer);
  std::uint64_t significand = (wide >> 1) + (wide & 1);
  ++exponent;
  if (significand == std::uint64_t{1} << 40) {
    significand >>= 1;
    ++exponent;
  }
  const long top = exponent + Real::fraction_bits;  // the binade 2^top of the rounded value
  if (top >= 127) return {205, Real()};
  if (top < -128) return {std::nullopt, Real()};
  return {std::nullopt, Real::from_fields(negative, static_cast<int>(exponent), significand)};
}

// log2 of the distance of f(x) from the nearest halfway point between Reals, in units of the
// last place of the Real it rounds to (f(x) nonzero, within the range).
double log2_distance_from_halfway(const Function& f, Real x) {
  MpfrNumber argument(64), exact(300), scaled(300), whole(300);
  set_mpfr(argument.get(), x);
  f.mpfr(exact.get(), argument.get(), MPFR_RNDN);
  mpfr_abs(scaled.get(), exact.get(), MPFR_RNDN);
  mpfr_mul_2si(scaled.get(), scaled.get(), 40 - mpfr_get_exp(exact.get()), MPFR_RNDN);  // in [2^39, 2^40)
  mpfr_floor(whole.get(), scaled.get());
  mpfr_sub(scaled.get(), scaled.get(), whole.get(), MPFR_RNDN);
  mpfr_sub_d(scaled.get(), scaled.get(), 0.5, MPFR_RNDN);
  mpfr_abs(scaled.get(), scaled.get(), MPFR_RNDN);
  return mpfr_zero_p(scaled.get()) ? -1000 : std::log2(mpfr_get_d(scaled.get(), MPFR_RNDN));
}

// Checks f on every argument: each outcome the rule's. Says how many were.
void expect_exactly_rounded(const Function& f, const std::string& what, const std::vector<Real>& arguments) {
  std::size_t wrong = 0;
  for (const Real x : arguments) {
    const Outcome result = outcome_of(f, x);
    const Outcome expected = exactly_rounded(f, x);
    if (result != expected && ++wrong <= 10) {
      ADD_FAILURE() << what << ": " << f.name << " " << real_to_hex(x) << " (" << std::hexfloat << x.to_double()
                    << std::defaultfloat << ") gave " << describe(result) << ", expected " << describe(expected);
    }
  }
  std::cout << what << ", " << f.name << ": " << arguments.size() - wrong << " of " << arguments.size() << " exactly rounded\n";
  EXPECT_EQ(wrong, 0u) << what << ", " << f.name;
}

std::mt19937_64& random_engine() {
  static std::mt19937_64 engine(20240611);
  return engine;
}

// A Real with random fraction bits, a biased exponent in [low, high] and a random sign (or +).
Real random_real(int low, int high, bool positive = false) {
  auto& engine = random_engine();
  const auto exponent = std::uniform_int_distribution<int>(low, high)(engine);
  const std::uint64_t bits = engine();
  return Real::from_bits((positive ? 0 : bits & Real::sign_bit) | (static_cast<std::uint64_t>(exponent) << Real::fraction_bits) |
                         (bits & Real::fraction_mask));
}

std::vector<Real> random_reals(std::size_t count, int low, int high, bool positive = false) {
  std::vector<Real> reals;
  for (std::size_t i = 0; i < count; ++i) reals.push_back(random_real(low, high, positive));
  return reals;
}

// Reals of the grid 2^-scale within [-limit, limit], uniformly (rounded where the grid is finer).
std::vector<Real> uniform_reals(std::size_t count, double limit, int scale) {
  std::vector<Real> reals;
  const auto steps = static_cast<std::int64_t>(std::ldexp(limit, scale));
  std::uniform_int_distribution<std::int64_t> grid(-steps, steps);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t k = grid(random_engine());
    if (k == 0) continue;
    reals.push_back(Real::from_fields(k < 0, -scale, static_cast<std::uint64_t>(k < 0 ? -k : k)));  // rounded to 40 bits
  }
  return reals;
}

constexpr int bias = Real::exponent_bias;  // the biased exponent of [1, 2)

// A Real held by an MPFR number of at most 40 bits, within the range.
Real real_of(mpfr_srcptr value) {
  mpz_t integer;
  mpz_init(integer);
  const long exponent = mpfr_get_z_2exp(integer, value);
  const bool negative = mpz_sgn(integer) < 0;
  mpz_abs(integer, integer);
  const Real x = Real::from_fields(negative, static_cast<int>(exponent), mpz_get_ui(integer));
  mpz_clear(integer);
  return x;
}

Real power_of_two(int exponent) { return Real::from_fields(false, exponent - Real::fraction_bits, Real::hidden_bit); }
Real next_up(Real x) { return Real::from_bits(x.bits() + 1); }    // for x > 0
Real next_down(Real x) { return Real::from_bits(x.bits() - 1); }  // for x > 0

// The tables over double are their definitions.

// The double nearest to value, and the double nearest to the rest.
void expect_split(mpfr_srcptr value, const detail::DoublePair& pair, const std::string& what) {
  MpfrNumber rest(300);
  EXPECT_EQ(pair.high, mpfr_get_d(value, MPFR_RNDN)) << what;
  mpfr_sub_d(rest.get(), value, pair.high, MPFR_RNDN);
  EXPECT_EQ(pair.low, mpfr_get_d(rest.get(), MPFR_RNDN)) << what;
}

TEST(RealFunctionTables, EveryEntryIsItsDefinition) {
  MpfrNumber x(300), y(300), half_pi(300);
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  for (int j = 0; j < 128; ++j) {
    mpfr_set_si(x.get(), j, MPFR_RNDN);
    mpfr_div_ui(x.get(), x.get(), 128, MPFR_RNDN);
    mpfr_exp2(y.get(), x.get(), MPFR_RNDN);
    expect_split(y.get(), detail::exp_table[j], "2^(" + std::to_string(j) + "/128)");
  }
  for (int i = 0; i <= 64; ++i) {
    mpfr_set_si(x.get(), i, MPFR_RNDN);
    mpfr_div_ui(x.get(), x.get(), 64, MPFR_RNDN);
    mpfr_atan(y.get(), x.get(), MPFR_RNDN);
    expect_split(y.get(), detail::atan_table[i], "atan(" + std::to_string(i) + "/64)");
    mpfr_sub(y.get(), half_pi.get(), y.get(), MPFR_RNDN);
    expect_split(y.get(), detail::atan_complement_table[i], "pi/2 - atan(" + std::to_string(i) + "/64)");
  }
  // ln: interval i holds the doubles whose pattern less that of 0.70117 has i in bits 45..51.
  double largest_r = 0;
  for (int i = 0; i < 128; ++i) {
    const detail::LnEntry& entry = detail::ln_table[i];
    const std::uint64_t start = 0x3FE6700000000000 + (static_cast<std::uint64_t>(i) << 45);
    const double low = std::bit_cast<double>(start);
    const double high = std::bit_cast<double>(start + (std::uint64_t{1} << 45));
    const std::string what = "ln interval " + std::to_string(i);
    if (low <= 1 && 1 < high) {
      EXPECT_EQ(entry.inverse, 1) << what;
    } else {
      MpfrNumber inverse(13);
      mpfr_set_d(x.get(), low, MPFR_RNDN);
      mpfr_add_d(x.get(), x.get(), high, MPFR_RNDN);
      mpfr_div_2ui(x.get(), x.get(), 1, MPFR_RNDN);
      mpfr_ui_div(inverse.get(), 1, x.get(), MPFR_RNDN);
      EXPECT_EQ(entry.inverse, mpfr_get_d(inverse.get(), MPFR_RNDN)) << what;
    }
    // r = z c - 1 stays within the bound the polynomial is written for.
    largest_r = std::max({largest_r, std::fabs(low * entry.inverse - 1), std::fabs(high * entry.inverse - 1)});
    mpfr_set_d(x.get(), entry.inverse, MPFR_RNDN);
    mpfr_log(y.get(), x.get(), MPFR_RNDN);
    mpfr_neg(y.get(), y.get(), MPFR_RNDN);
    MpfrNumber on_grid(300);
    mpfr_mul_2ui(on_grid.get(), y.get(), 45, MPFR_RNDN);
    mpfr_rint(on_grid.get(), on_grid.get(), MPFR_RNDN);
    mpfr_div_2ui(on_grid.get(), on_grid.get(), 45, MPFR_RNDN);
    EXPECT_EQ(entry.log_high, mpfr_get_d(on_grid.get(), MPFR_RNDN)) << what;
    mpfr_sub(y.get(), y.get(), on_grid.get(), MPFR_RNDN);
    EXPECT_EQ(entry.log_low, mpfr_get_d(y.get(), MPFR_RNDN)) << what;
  }
  EXPECT_LT(largest_r, std::exp2(-7.98));
}

// The evaluations over double and their bounds.

struct DoubleEvaluation {
  const Function* function;
  double (*over_double)(double);
  double error;           // the claimed bound, units of the result's last place
  std::uint64_t doubt;    // the band of the function
  std::vector<Real> arguments;
};

// Arguments where each function uses its evaluation over double: random ones of every exponent
// it takes there, the edges of its ranges and of its tables' intervals.
std::vector<DoubleEvaluation> double_evaluations() {
  std::vector<DoubleEvaluation> evaluations = {
      {&exp_function, detail::exp_over_double, detail::exp_error, detail::exp_doubt, {}},
      {&ln_function, detail::ln_over_double, detail::ln_error, detail::ln_doubt, {}},
      {&sin_function, detail::sin_over_double, detail::sin_error, detail::sin_doubt, {}},
      {&tan_function, detail::tan_over_double, detail::tan_error, detail::tan_doubt, {}},
      {&atan_function, detail::atan_over_double, detail::atan_error, detail::atan_doubt, {}},
  };
  auto& exp_arguments = evaluations[0].arguments;
  exp_arguments = uniform_reals(20000, 89, 30);
  for (const Real x : random_reals(20000, bias - 42, bias + 6)) {
    if (x < Real(89) && x > Real(-90)) exp_arguments.push_back(x);
  }
  for (const Real x : {power_of_two(-42), Real::ratio(8872, 100), Real::ratio(-8872, 100), Real::ratio(-8999, 100)}) {
    exp_arguments.push_back(x);
    exp_arguments.push_back(-x);
  }

  auto& ln_arguments = evaluations[1].arguments;
  ln_arguments = random_reals(20000, 1, 255, true);
  for (const Real x : random_reals(20000, bias - 1, bias, true)) ln_arguments.push_back(x);  // z in [0.5, 2)
  for (const Real x : uniform_reals(5000, 1.0 / 256, 50)) ln_arguments.push_back(Real(1) + x);  // the interval around 1
  for (int i = 0; i <= 128; ++i) {  // the ends of the intervals, in a few binades
    const Real end = real::real_internals::Access::make(std::bit_cast<double>(0x3FE6700000000000 + (static_cast<std::uint64_t>(i) << 45)));
    for (const Real scale : {Real(1), power_of_two(-100), power_of_two(60)}) {
      for (const Real x : {next_down(end), end, next_up(end)}) ln_arguments.push_back(x * scale);
    }
  }
  ln_arguments.push_back(Real::from_bits(Real::hidden_bit));     // the smallest Real
  ln_arguments.push_back(Real::from_bits(Real::magnitude_mask));  // the largest
  std::erase(ln_arguments, Real(1));

  for (int k = 2; k <= 3; ++k) {
    auto& trig = evaluations[k].arguments;
    trig = uniform_reals(20000, 10, 36);
    for (const Real x : random_reals(20000, bias - 20, bias + 9)) trig.push_back(x);
    for (const Real x : test_support::reals_nearest_half_pi_multiples(power_of_two(-20))) {
      if (x < Real(1024)) trig.push_back(x);
    }
  }

  auto& atan_arguments = evaluations[4].arguments;
  atan_arguments = uniform_reals(20000, 2, 40);
  for (const Real x : random_reals(20000, bias - 20, 255)) atan_arguments.push_back(x);
  for (int i = 1; i <= 64; ++i) {  // the halfway points between table entries, of t and of 1/t
    const Real middle = Real::ratio(2 * i - 1, 128);
    const Real inverse = Real::ratio(128, 2 * i - 1);
    for (const Real x : {next_down(middle), middle, next_up(middle), next_down(inverse), inverse, next_up(inverse)}) {
      atan_arguments.push_back(x);
    }
  }
  for (const Real x : {Real(1), next_up(Real(1)), next_down(Real(1)), Real(128), next_up(Real(128)), Real::from_bits(Real::magnitude_mask)}) {
    atan_arguments.push_back(x);
  }
  // Only where the functions use these evaluations.
  const auto used = [](const Function* f, Real x) {
    const Real a = abs(x);
    if (f == &exp_function) return a >= power_of_two(-42) && x < Real(89) && x > Real(-90);
    if (f == &ln_function) return x > Real() && x != Real(1);
    if (f == &atan_function) return a >= power_of_two(-20);
    return a >= power_of_two(-20) && a < Real(1024);
  };
  for (auto& evaluation : evaluations) {
    std::erase_if(evaluation.arguments, [&](Real x) { return !used(evaluation.function, x); });
  }
  return evaluations;
}

// |value - f(x)| in units of value's last place.
double error_in_units(const Function& f, Real x, double value) {
  MpfrNumber argument(64), exact(300), difference(300);
  set_mpfr(argument.get(), x);
  f.mpfr(exact.get(), argument.get(), MPFR_RNDN);
  mpfr_set_d(difference.get(), value, MPFR_RNDN);
  mpfr_sub(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
  int exponent = 0;
  std::frexp(value, &exponent);  // value in [2^(exponent-1), 2^exponent)
  mpfr_mul_2si(difference.get(), difference.get(), 53 - exponent, MPFR_RNDN);
  return std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN));
}

// The error bound that each band of doubt relies on holds: against MPFR, no result errs by more.
TEST(RealFunctionsOverDouble, ErrorWithinTheClaimedBound) {
  for (const DoubleEvaluation& evaluation : double_evaluations()) {
    double largest = 0;
    Real worst;
    for (const Real x : evaluation.arguments) {
      const double error = error_in_units(*evaluation.function, x, evaluation.over_double(x.to_double()));
      if (error > largest) {
        largest = error;
        worst = x;
      }
    }
    std::cout << evaluation.function->name << " over double: largest error " << std::setprecision(4) << largest
              << " units (at " << real_to_hex(worst) << "), bound " << evaluation.error << "\n";
    EXPECT_LT(largest, evaluation.error) << evaluation.function->name << " at " << real_to_hex(worst);
  }
}

// The band covers the bound: every result within the bound of a halfway point (in whole units
// of its last place) goes to the integer path, and every other one is the function's result,
// rounded. A band narrower than the bound fails here.
TEST(RealFunctionsOverDouble, DoubtBandCoversTheClaimedBound) {
  for (const DoubleEvaluation& evaluation : double_evaluations()) {
    std::size_t doubtful = 0;
    std::size_t uncovered = 0;
    for (const Real x : evaluation.arguments) {
      const double value = evaluation.over_double(x.to_double());
      const auto low_bits = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(value) & 0x1FFF);
      const auto distance = static_cast<double>(std::abs(low_bits - 0x1000));
      if (!detail::clear_of_halfway(value, evaluation.doubt)) {
        ++doubtful;
        continue;
      }
      if (distance <= evaluation.error && ++uncovered <= 5) {
        ADD_FAILURE() << evaluation.function->name << " " << real_to_hex(x) << ": " << distance
                      << " units from a halfway point, within the bound " << evaluation.error << ", yet taken";
      }
      EXPECT_EQ(describe(outcome_of(*evaluation.function, x)), describe(rounded(value))) << real_to_hex(x);
    }
    std::cout << evaluation.function->name << ": " << doubtful << " of " << evaluation.arguments.size()
              << " results over double left to the integer path\n";
    EXPECT_EQ(uncovered, 0u) << evaluation.function->name;
  }
}

// The evaluations over integers.

struct IntegerEvaluation {
  const Function* function;
  detail::WideResult (*over_integers)(Real);
  std::vector<Real> arguments;
};

double log2_relative_error(const Function& f, Real x, const detail::WideResult& result) {
  MpfrNumber argument(64), exact(400), computed(400);
  set_mpfr(argument.get(), x);
  f.mpfr(exact.get(), argument.get(), MPFR_RNDN);
  set_mpfr(computed.get(), result.value.significand, result.value.exponent);
  if (result.negative) mpfr_neg(computed.get(), computed.get(), MPFR_RNDN);
  mpfr_div(computed.get(), computed.get(), exact.get(), MPFR_RNDN);
  mpfr_sub_ui(computed.get(), computed.get(), 1, MPFR_RNDN);
  if (mpfr_zero_p(computed.get())) return -1000;
  mpfr_abs(computed.get(), computed.get(), MPFR_RNDN);
  mpfr_log2(computed.get(), computed.get(), MPFR_RNDN);
  return mpfr_get_d(computed.get(), MPFR_RNDN);
}

// Far more accurate than a 40-bit result needs, so that no rounding of one comes out wrong.
constexpr double integer_accuracy = -117;

TEST(RealFunctionsOverIntegers, WithinTheirBound) {
  std::vector<IntegerEvaluation> evaluations = {
      {&exp_function, detail::exp_over_integers, uniform_reals(3000, 89, 30)},
      {&ln_function, detail::ln_over_integers, random_reals(3000, 1, 255, true)},
      {&sin_function, detail::sin_over_integers, random_reals(3000, bias - 20, 255)},
      {&tan_function, detail::tan_over_integers, random_reals(3000, bias - 20, 255)},
      {&atan_function, detail::atan_over_integers, random_reals(3000, bias - 20, 255)},
  };
  for (const Real x : random_reals(3000, bias - 42, bias + 6)) {
    if (x < Real(89) && x > Real(-90)) evaluations[0].arguments.push_back(x);
  }
  for (const Real x : {power_of_two(-42), -power_of_two(-42), Real::ratio(-8999, 100), Real::ratio(8899, 100)}) {
    evaluations[0].arguments.push_back(x);
  }
  for (const Real x : uniform_reals(3000, 0.5, 40)) evaluations[1].arguments.push_back(Real(1) + x);
  for (const Real x : {Real::from_bits(Real::hidden_bit), Real::from_bits(Real::magnitude_mask), next_up(Real(1)),
                       next_down(Real(1)), Real(2), Real::ratio(1, 2)}) {
    evaluations[1].arguments.push_back(x);
  }
  for (int k = 2; k <= 3; ++k) {
    for (const Real x : test_support::reals_nearest_half_pi_multiples(power_of_two(-1))) evaluations[k].arguments.push_back(x);
  }
  for (const Real x : uniform_reals(3000, 20, 36)) {
    if (abs(x) >= power_of_two(-20)) evaluations[4].arguments.push_back(x);
  }
  for (int i = 1; i <= 16; ++i) {
    for (const Real x : {Real::ratio(2 * i - 1, 16), Real::ratio(16, 2 * i - 1), Real::ratio(i, 8), Real::ratio(8, i)}) {
      for (const Real y : {next_down(x), x, next_up(x)}) evaluations[4].arguments.push_back(y);
    }
  }
  evaluations[4].arguments.push_back(Real::from_bits(Real::magnitude_mask));

  for (const IntegerEvaluation& evaluation : evaluations) {
    double worst = -1000;
    Real worst_x;
    for (const Real x : evaluation.arguments) {
      const detail::WideResult result = evaluation.over_integers(x);
      ASSERT_EQ(result.value.significand >> 127, 1u) << evaluation.function->name << " " << real_to_hex(x);
      const double error = log2_relative_error(*evaluation.function, x, result);
      if (error > worst) {
        worst = error;
        worst_x = x;
      }
    }
    std::cout << evaluation.function->name << " over integers: largest relative error 2^" << worst << " (at "
              << real_to_hex(worst_x) << ")\n";
    EXPECT_LT(worst, integer_accuracy) << evaluation.function->name << " at " << real_to_hex(worst_x);
  }
}

// The results.

TEST(RealFunctions, RandomArgumentsOfEveryExponent) {
  for (const Function* f : all_functions) {
    std::vector<Real> reals = random_reals(20000, 1, 255);
    for (const Real x : {Real::from_bits(Real::hidden_bit), Real::from_bits(Real::magnitude_mask)}) {
      reals.push_back(x);
      reals.push_back(-x);
    }
    expect_exactly_rounded(*f, "every exponent", reals);
  }
}

TEST(RealFunctions, RandomArgumentsWhereTheResultsVaryMost) {
  struct Range {
    const Function* function;
    std::vector<Real> arguments;
  };
  const Range ranges[] = {
      {&sqrt_function, random_reals(20000, bias - 8, bias + 8, true)},
      {&exp_function, uniform_reals(20000, 90, 30)},
      {&exp_function, random_reals(20000, bias - 45, bias - 1)},
      {&ln_function, uniform_reals(20000, 64, 34)},
      {&ln_function, random_reals(20000, bias - 1, bias, true)},
      {&sin_function, uniform_reals(20000, 10, 36)},
      {&sin_function, random_reals(20000, bias - 22, bias + 9)},
      {&tan_function, uniform_reals(20000, 10, 36)},
      {&tan_function, random_reals(20000, bias - 22, bias + 9)},
      {&atan_function, uniform_reals(20000, 4, 38)},
      {&atan_function, random_reals(20000, bias - 22, bias + 8)},
  };
  for (const Range& range : ranges) {
    std::vector<Real> arguments = range.arguments;
    if (range.function == &ln_function) std::erase_if(arguments, [](Real x) { return x <= Real(); });
    expect_exactly_rounded(*range.function, "where they vary", arguments);
  }
}

// The results nearest to halfway points: those a search over 2^33 random arguments of each
// function found (search_function_hard_cases.cpp), and those that lie there by construction.
TEST(RealFunctions, ResultsNearestToHalfwayPoints) {
  const auto vectors = test_support::read_real_vectors(TEST_DATA_DIR "/function_hard_cases.txt");
  ASSERT_FALSE(vectors.empty());
  for (const Function* f : all_functions) {
    std::vector<Real> arguments;
    for (const auto& vector : vectors) {
      if (vector.op != f->name) continue;
      ASSERT_EQ(vector.operands.size(), 1u) << vector.text;
      const Real x = vector.operands[0];
      EXPECT_EQ(real_to_hex(f->real(x)), real_to_hex(vector.value)) << vector.text;
      // Still hard: the table is the search's, not any arguments.
      EXPECT_LT(log2_distance_from_halfway(*f, x), -20) << vector.text;
      arguments.push_back(x);
    }
    if (!arguments.empty()) expect_exactly_rounded(*f, "searched hard cases", arguments);
  }

  // Built: exp x near 0 with 1 + x a halfway point, where exp x - (1 + x) ~ x^2/2 is 2^-42
  // units or so; ln(1 + t) near 1 with t - t^2/2 a halfway point where t^2 has an odd power of
  // two (t^3/3 decides, 2^-35 units); sqrt of the Reals nearest to the squares of halfway points.
  std::vector<Real> exp_arguments, ln_arguments, sqrt_arguments;
  for (std::uint64_t j = 0; j < 64; ++j) {
    for (const Real x : {Real::from_fields(false, -40, 2 * j + 1), Real::from_fields(true, -41, 2 * j + 1)}) {
      for (const Real y : {next_down(x), x, next_up(x)}) exp_arguments.push_back(y);
    }
  }
  for (std::uint64_t k = 1; k < 4096; ++k) {
    ln_arguments.push_back(Real::from_fields(false, -39, Real::hidden_bit + k));
    ln_arguments.push_back(Real::from_fields(false, -40, 2 * Real::hidden_bit - 1 - k));
  }
  auto& engine = random_engine();
  for (int i = 0; i < 20000; ++i) {
    // h = an odd 41-bit significand: a halfway point; x the Real nearest to h^2 * 2^(2e).
    const std::uint64_t h = (std::uint64_t{1} << 40) | (engine() & ((std::uint64_t{1} << 40) - 1)) | 1;
    const int e = std::uniform_int_distribution<int>(-100, 20)(engine);  // h^2 2^(2e) within the range
    MpfrNumber square(100);
    mpfr_set_ui(square.get(), h, MPFR_RNDN);
    mpfr_sqr(square.get(), square.get(), MPFR_RNDN);
    mpfr_mul_2si(square.get(), square.get(), 2 * e, MPFR_RNDN);
    MpfrNumber nearest(40);
    mpfr_set(nearest.get(), square.get(), MPFR_RNDN);
    const Real x = real_of(nearest.get());
    for (const Real y : {next_down(x), x, next_up(x)}) sqrt_arguments.push_back(y);
  }
  expect_exactly_rounded(exp_function, "built hard cases", exp_arguments);
  expect_exactly_rounded(ln_function, "built hard cases", ln_arguments);
  expect_exactly_rounded(sqrt_function, "built hard cases", sqrt_arguments);
  // The built ones are hard indeed.
  EXPECT_LT(log2_distance_from_halfway(exp_function, Real::from_fields(false, -40, 1)), -40);
  EXPECT_LT(log2_distance_from_halfway(ln_function, Real::from_fields(false, -39, Real::hidden_bit + 6)), -30);
}

TEST(RealFunctions, ExactPoints) {
  struct Case {
    const Function* function;
    Real x;
    Real expected;
  };
  const Real smallest = Real::from_bits(Real::hidden_bit);
  const Case cases[] = {
      {&sqrt_function, Real(), Real()},
      {&sqrt_function, Real(1), Real(1)},
      {&sqrt_function, Real(4), Real(2)},
      {&sqrt_function, Real::ratio(9, 16), Real::ratio(3, 4)},
      {&sqrt_function, Real(1000000), Real(1000)},
      {&sqrt_function, smallest, power_of_two(-64)},
      {&sqrt_function, power_of_two(126), power_of_two(63)},
      {&sqrt_function, Real(2147395600), Real(46340)},
      {&exp_function, Real(), Real(1)},
      {&exp_function, smallest, Real(1)},
      {&exp_function, -smallest, Real(1)},
      {&exp_function, next_down(power_of_two(-42)), Real(1)},
      {&exp_function, -next_down(power_of_two(-42)), Real(1)},
      {&ln_function, Real(1), Real()},
      {&sin_function, Real(), Real()},
      {&sin_function, smallest, smallest},
      {&sin_function, -next_down(power_of_two(-20)), -next_down(power_of_two(-20))},
      {&tan_function, Real(), Real()},
      {&tan_function, -smallest, -smallest},
      {&tan_function, next_down(power_of_two(-20)), next_down(power_of_two(-20))},
      {&atan_function, Real(), Real()},
      {&atan_function, smallest, smallest},
      {&atan_function, next_down(power_of_two(-20)), next_down(power_of_two(-20))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_to_hex(c.function->real(c.x)), real_to_hex(c.expected)) << c.function->name << " " << real_to_hex(c.x);
    EXPECT_EQ(describe(exactly_rounded(*c.function, c.x)), real_to_hex(c.expected)) << "oracle: " << c.function->name;
  }
  // Every square of a 20-bit integer times a power of two has its root exactly.
  std::vector<Real> squares;
  for (int i = 0; i < 5000; ++i) {
    const std::uint64_t root = (random_engine()() & 0xFFFFF) | 1;
    const int e = std::uniform_int_distribution<int>(-60, 40)(random_engine());
    const Real square = Real::from_fields(false, 2 * e, root * root);
    EXPECT_EQ(real::sqrt(square), Real::from_fields(false, e, root)) << real_to_hex(square);
    squares.push_back(square);
  }
  // And the edges of the shortcuts, with their neighbours.
  std::vector<Real> edges;
  for (const Real x : {power_of_two(-42), power_of_two(-41), power_of_two(-40), power_of_two(-20)}) {
    for (const Real y : {next_down(x), x, next_up(x)}) {
      edges.push_back(y);
      edges.push_back(-y);
    }
  }
  for (const Function* f : all_functions) expect_exactly_rounded(*f, "edges of the shortcuts", edges);
}

TEST(RealFunctions, HardestReductionsOfSinAndTan) {
  std::vector<Real> reals = test_support::reals_nearest_half_pi_multiples(Real::ratio(3, 4));
  // The Reals nearest to n pi/2 for small n and for n up to 2^100, and their neighbours.
  MpfrNumber half_pi(400), multiple(400);
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  auto add_multiple = [&](std::uint64_t n, int scale) {
    mpfr_mul_ui(multiple.get(), half_pi.get(), n, MPFR_RNDN);
    mpfr_mul_2ui(multiple.get(), multiple.get(), scale, MPFR_RNDN);
    MpfrNumber nearest(40);
    mpfr_set(nearest.get(), multiple.get(), MPFR_RNDN);
    const Real x = real_of(nearest.get());
    for (const Real y : {next_down(x), x, next_up(x)}) {
      reals.push_back(y);
      reals.push_back(-y);
    }
  };
  for (std::uint64_t n = 1; n <= 1400; ++n) add_multiple(n, 0);
  std::uniform_int_distribution<std::uint64_t> any(1, std::uint64_t{1} << 40);
  std::uniform_int_distribution<int> scale(0, 60);
  for (int i = 0; i < 2000; ++i) add_multiple(any(random_engine()), scale(random_engine()));
  expect_exactly_rounded(sin_function, "nearest multiples of pi/2", reals);
  expect_exactly_rounded(tan_function, "nearest multiples of pi/2", reals);
}

TEST(RealFunctions, DomainAndRangeStops) {
  const Real smallest = Real::from_bits(Real::hidden_bit);
  const Real largest = Real::from_bits(Real::magnitude_mask);
  struct Case {
    const Function* function;
    Real x;
    std::optional<int> error;  // none: the result is 0
  };
  const Case cases[] = {
      {&sqrt_function, -smallest, 207},
      {&sqrt_function, Real(-1), 207},
      {&sqrt_function, -largest, 207},
      {&ln_function, Real(), 207},
      {&ln_function, -smallest, 207},
      {&ln_function, Real(-1), 207},
      {&ln_function, -largest, 207},
      {&exp_function, Real(89), 205},
      {&exp_function, Real(1000), 205},
      {&exp_function, largest, 205},
      {&exp_function, Real(-90), std::nullopt},
      {&exp_function, Real(-1000), std::nullopt},
      {&exp_function, -largest, std::nullopt},
  };
  for (const Case& c : cases) {
    const Outcome result = outcome_of(*c.function, c.x);
    const Outcome expected{c.error, Real()};
    EXPECT_EQ(describe(result), describe(expected)) << c.function->name << " " << real_to_hex(c.x);
    EXPECT_EQ(describe(exactly_rounded(*c.function, c.x)), describe(expected)) << "oracle: " << c.function->name;
  }

  // exp's edges: the last x whose result rounds below 2^127 and the first whose rounds to
  // 2^-128, each with the Reals next to it. Found by bisection on the oracle.
  auto first_where = [](Real low, Real high, auto holds) {  // holds(low) false, holds(high) true, both > 0
    while (next_up(low) != high) {
      const Real middle = Real::from_bits((low.bits() + high.bits()) / 2);
      (holds(middle) ? high : low) = middle;
    }
    return high;
  };
  const Real overflow = first_where(Real(88), Real(89), [](Real x) { return exactly_rounded(exp_function, x).error.has_value(); });
  const Real underflow = -first_where(Real(88), Real(90), [](Real x) { return exactly_rounded(exp_function, -x).value == Real(); });
  std::vector<Real> edges;
  for (const Real x : {overflow, underflow}) {
    for (int step = -3; step <= 3; ++step) edges.push_back(Real::from_bits(x.bits() + step));
  }
  expect_exactly_rounded(exp_function, "edges of the range", edges);
  EXPECT_EQ(outcome_of(exp_function, overflow).error, 205);
  EXPECT_FALSE(outcome_of(exp_function, next_down(overflow)).error.has_value());
  const Real last_above = outcome_of(exp_function, next_down(underflow)).value;  // next_down: nearer to 0
  EXPECT_TRUE(last_above >= smallest && last_above < power_of_two(-127)) << real_to_hex(last_above);
  EXPECT_EQ(outcome_of(exp_function, underflow).value, Real());
}

}  // namespace
