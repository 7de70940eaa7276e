// integral: whole dialogues on the scripted console, the step doubling, its stop and its
// reported comparisons, the double instantiation's doublings, and simpson_sum against a plain
// double Simpson sum.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "entry/run_program.h"
#include "integral/integral.h"
#include "integral/integral_dialogue.h"
#include "real/real.h"
#include "real/runtime_error.h"
#include "tests/doubles/scripted_console.h"
#include "tests/dialogue_cases.h"
#include "tests/error_report.h"

namespace {

using real::Real;
using test_support::DialogueCase;
using namespace test_support::integral_dialogue;

// A limit with at most ten binary places (all of them here), exactly.
Real real(double x) { return Real::ratio(static_cast<std::int64_t>(x * 1024), 1024); }

// The value is significand * 2^exponent with the sign held apart. ldexp only shifts the exponent,
// so within double's normal range the scaling adds no rounding of its own.
double to_double(Real x) {
  const Real::Fields fields = x.fields();
  const double magnitude = std::ldexp(static_cast<double>(fields.significand), fields.exponent);
  return fields.negative ? -magnitude : magnitude;
}


class IntegralDialogue : public testing::TestWithParam<DialogueCase> {};

// Exit codes below 100 count as runs that reached the end, and their whole transcript must match.
// From 100 up the run ended in a runtime error: the transcript must be the expected text followed
// by a report carrying that code.
TEST_P(IntegralDialogue, WritesTheScreenAndExitCode) {
  const DialogueCase& run = GetParam();
  rt::ScriptedConsole console(run.input);
  EXPECT_EQ(entry::run_dialogue(console, integral::dialogue), run.exit_code);
  if (run.exit_code < 100) {
    EXPECT_EQ(console.transcript(), run.written);
    // The final wait polls for a key and leaves it unread.
    EXPECT_GE(console.key_polls(), 1);
    EXPECT_EQ(console.keys_read(), 0);
  } else {
    // The start is clamped because substr throws when it lies past the end. A transcript that came
    // out too short then gives an empty report and failed expectations instead of an exception.
    const std::string report = console.transcript().substr(std::min(run.written.size(), console.transcript().size()));
    EXPECT_EQ(console.transcript().substr(0, run.written.size()), run.written);
    EXPECT_TRUE(test_support::is_error_report(report, run.exit_code)) << report;
    // A runtime error must end the dialogue before its final wait, so no key is polled for.
    EXPECT_EQ(console.key_polls(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, IntegralDialogue, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

struct DoublingCase {
  int m, a, b;
  Real eps;
  int steps;  // of the sum written
  bool reached;
};

class IntegralDoubling : public testing::TestWithParam<DoublingCase> {};

TEST_P(IntegralDoubling, StopsAtTheRightCount) {
  const DoublingCase& run = GetParam();
  const Real a(run.a), b(run.b);
  const integral::Integration result = integral::integrate(static_cast<std::int16_t>(run.m), a, b, run.eps);
  EXPECT_EQ(result.steps, run.steps);
  EXPECT_EQ(result.accuracy_reached, run.reached);
  // Exact equality: the sum carried through the doublings must be the very value a fresh
  // simpson_sum gives for the reported count.
  EXPECT_EQ(result.sum, integral::simpson_sum(a, b, result.steps));
}

constexpr Real thousandth = Real::ratio(1, 1000);

// The count reported is the coarser one of the last comparison. With eps 1/1000, S(2) against S(4)
// already passes, so 2 stays; with 1/1000000 that pair fails and S(4) against S(8) passes, giving
// 4. With eps 0 no estimate is below it, even when a = b makes all sums 0, so 2 doubles up to
// 8192: from 16384 the finer count 32768 would leave 16 bits. Negative counts get one doubling
// further, since -32768 still fits. 16384 and -16385 cannot be doubled at all, so the accuracy is
// not reached even with eps 1.
INSTANTIATE_TEST_SUITE_P(Cases, IntegralDoubling,
                         testing::Values(DoublingCase{2, 0, 1, thousandth, 2, true},
                                         DoublingCase{2, 0, 1, Real::ratio(1, 1000000), 4, true},
                                         DoublingCase{-1, 0, 1, thousandth, -16, true},
                                         DoublingCase{16383, 0, 1, Real(1), 16383, true},  // S(32766) still fits
                                         DoublingCase{2, 0, 1, Real(), 8192, false},
                                         DoublingCase{4, 1, 1, Real(), 8192, false},
                                         DoublingCase{-1, 2, 3, Real(), -16384, false},
                                         DoublingCase{16384, 0, 1, Real(1), 16384, false},
                                         DoublingCase{-16385, 0, 1, Real(1), -16385, false},
                                         DoublingCase{-16384, 2, 3, thousandth, -16384, false}));

// Every comparison reported, each finer sum carried on as the next coarser one, the last
// comparison's coarser sum the one written.
TEST_P(IntegralDoubling, ReportsEachComparison) {
  const DoublingCase& run = GetParam();
  const Real a(run.a), b(run.b);
  std::vector<integral::Comparison<Real>> comparisons;
  const integral::Integration result =
      integral::integrate(static_cast<std::int16_t>(run.m), a, b, run.eps,
                          [&comparisons](const integral::Comparison<Real>& c) { comparisons.push_back(c); });
  // Checked with ASSERT, as the rest of the test relies on this list being the complete one.
  ASSERT_EQ(static_cast<int>(comparisons.size()), result.comparisons);
  // No comparison at all is right only for a count whose double does not fit, such as 16384. The
  // return also keeps front() and back() off an empty vector, which would be undefined.
  if (comparisons.empty()) {
    EXPECT_FALSE(integral::can_double(static_cast<std::int16_t>(run.m)));
    return;
  }
  EXPECT_EQ(comparisons.front().n, run.m);
  EXPECT_EQ(comparisons.front().coarse, integral::simpson_sum(a, b, comparisons.front().n));
  for (std::size_t k = 0; k < comparisons.size(); ++k) {
    const integral::Comparison<Real>& c = comparisons[k];
    // Simpson's error falls about 2^4 = 16 times when the step is halved, hence the division by 16
    // - 1 = 15. The check is exact, so it multiplies by the rounded 1/15, which need not equal
    // dividing by 15.
    EXPECT_EQ(c.estimate, abs(c.coarse - c.fine) * Real::ratio(1, 15)) << k;
    const bool last = k + 1 == comparisons.size();
    // One check for two rules: every comparison before the last must miss eps, and the last must
    // pass exactly when the result says the accuracy was reached. The test is strict, so an
    // estimate equal to eps does not pass.
    EXPECT_EQ(c.estimate < run.eps, last && result.accuracy_reached) << k;
    if (!last) {
      EXPECT_EQ(comparisons[k + 1].n, 2 * c.n) << k;
      EXPECT_EQ(comparisons[k + 1].coarse, c.fine) << k;
    }
  }
  EXPECT_EQ(comparisons.back().n, result.steps);
  EXPECT_EQ(comparisons.back().coarse, result.sum);
  // The cast loses nothing here: a comparison at result.steps was made, so its double fits, at the
  // extremes 2 * 16383 = 32766 and 2 * -16384 = -32768.
  EXPECT_EQ(comparisons.back().fine, integral::simpson_sum(a, b, static_cast<std::int16_t>(2 * result.steps)));
}

// The benchmark's double instantiation: the same doublings as the Real one, and a close sum.
struct SameWorkCase {
  int m;
  double a, b, eps;
};

class IntegralOverDouble : public testing::TestWithParam<SameWorkCase> {};

// Equal counts mean that at each doubling both number types put the estimate on the same side of
// eps. Only the sums may differ, by rounding.
TEST_P(IntegralOverDouble, DoublesAsOftenAsOverReal) {
  const SameWorkCase& run = GetParam();
  const auto m = static_cast<std::int16_t>(run.m);
  const integral::Integration over_real = integral::integrate(m, real(run.a), real(run.b), real(run.eps));
  const integral::Integration over_double = integral::integrate(m, run.a, run.b, run.eps);
  EXPECT_EQ(over_double.steps, over_real.steps);
  EXPECT_EQ(over_double.comparisons, over_real.comparisons);
  EXPECT_EQ(over_double.accuracy_reached, over_real.accuracy_reached);
  EXPECT_NEAR(over_double.sum, to_double(over_real.sum), 1e-9);
}

// The eps 0.0009765625 is 1/1024, which real() converts exactly, so both instantiations get the
// same bound. A plain 0.001 would be cut to 1/1024 for Real alone and the two runs would no longer
// be comparable.
INSTANTIATE_TEST_SUITE_P(Cases, IntegralOverDouble,
                         testing::Values(SameWorkCase{2, 0, 1, 0.0009765625}, SameWorkCase{10, 1, 0, 0.0009765625},
                                         SameWorkCase{-1, 0, 1, 0.0009765625},
                                         SameWorkCase{2, 0, 1, 0},           // to the 16-bit stop
                                         SameWorkCase{20000, 0, 1, 1}));     // no comparison fits

// The Simpson sum in doubles, nodes as a + i*h, with the loop counts given: an independent
// statement of the rule.
double simpson_double(double a, double b, double h, int interior_nodes, int midpoints) {
  const auto g = [](double x) { return 1 / (x + std::cos(x)); };
  double node_sum = 0;
  for (int i = 1; i <= interior_nodes; ++i) node_sum += g(a + i * h);
  double midpoint_sum = 0;
  for (int i = 0; i < midpoints; ++i) midpoint_sum += g(a + (i + 0.5) * h);
  // Each panel contributes h/6 * (left + 4 * middle + right). Neighbouring panels share a node, so
  // interior nodes weigh 2 and the two limits 1. For one panel over [0, 1] this is (g(0) + g(1) +
  // 4 * g(0.5)) / 6.
  return h / 6 * (g(a) + g(b) + 2 * node_sum + 4 * midpoint_sum);
}

struct SumCase {
  double a, b;
  int n;
  int interior_nodes, midpoints;  // the loop counts for n: n - 1 (16-bit) and n, none below 1
  double tolerance;
};

class SimpsonSum : public testing::TestWithParam<SumCase> {};

TEST_P(SimpsonSum, AgreesWithTheDoubleSum) {
  const SumCase& sum = GetParam();
  // h takes the sign of n: for n = -3 over [0, 1] it is -1/3, and as neither loop runs the
  // expected sum is -(g(0) + g(1)) / 18.
  const double expected = simpson_double(sum.a, sum.b, (sum.b - sum.a) / sum.n, sum.interior_nodes, sum.midpoints);
  const Real actual = integral::simpson_sum(real(sum.a), real(sum.b), static_cast<std::int16_t>(sum.n));
  EXPECT_NEAR(to_double(actual), expected, sum.tolerance);
}

// For n = -32768 the 16-bit n - 1 wraps to 32767, so the interior nodes are summed, stepping down
// from 2 almost to 1, while the midpoint loop does not run. The tolerance grows with the number of
// terms, as their rounding errors add up.
INSTANTIATE_TEST_SUITE_P(Cases, SimpsonSum,
                         testing::Values(SumCase{0, 1, 1, 0, 1, 1e-11},  // the midpoint only
                                         SumCase{0, 1, 2, 1, 2, 1e-11},
                                         SumCase{0, 1, 7, 6, 7, 1e-11},
                                         SumCase{1, 0, 5, 4, 5, 1e-11},
                                         SumCase{-0.5, 3, 100, 99, 100, 1e-10},
                                         SumCase{0, 1, 32767, 32766, 32767, 1e-8},
                                         SumCase{0, 1, -3, 0, 0, 1e-11},
                                         SumCase{2, 3, -32768, 32767, 0, 1e-8}));  // n - 1 wraps

TEST(SimpsonSum, MatchesTheIntegralClosely) {
  // S(64) over [0, 1] is within Simpson's error (about 1e-9) of the integral itself.
  const int fine = 1 << 16;
  // The reference uses 65536 panels, more than a 16-bit count can hold; simpson_double can take
  // them because its counts are int.
  EXPECT_NEAR(to_double(integral::simpson_sum(Real(0), Real(1), 64)),
              simpson_double(0, 1, 1.0 / fine, fine - 1, fine), 1e-8);
}

TEST(SimpsonSum, ZeroCountDividesByZero) {
  // Caught by hand because the error's code is checked as well as its type. ADD_FAILURE is reached
  // only if the call returns.
  try {
    integral::simpson_sum(Real(0), Real(1), 0);
    ADD_FAILURE() << "no runtime error";
  } catch (const real::RuntimeError& error) {
    EXPECT_EQ(error.code, real::division_by_zero);
  }
}

TEST(Integrand, IsOneOverXPlusCosX) {
  // At 0 the integrand is 1 / (0 + 1), so the result must be exactly 1; the other points allow for
  // rounding in the cosine and the division.
  EXPECT_EQ(integral::f(Real(0)), Real(1));
  EXPECT_NEAR(to_double(integral::f(Real(1))), 1 / (1 + std::cos(1.0)), 1e-11);
  EXPECT_NEAR(to_double(integral::f(real(-0.5))), 1 / (-0.5 + std::cos(-0.5)), 1e-11);
}

}  // namespace
