// chordroot: whole dialogues on the scripted console, the chord steps and their reports, the
// mended loop against the loop tested before its first step, and the double instantiation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chordroot/chordroot.h"
#include "chordroot/chordroot_dialogue.h"
#include "entry/run_program.h"
#include "real/real.h"
#include "real/runtime_error.h"
#include "tests/doubles/scripted_console.h"
#include "tests/dialogue_cases.h"
#include "tests/error_report.h"

namespace {

using real::Real;
using test_support::DialogueCase;
using namespace test_support::chordroot_dialogue;

// A decimal such as 1.5 or -0.0001, given as a ratio: the Real nearest to it, as typed.
Real decimal(std::int64_t num, std::int64_t den = 1) { return Real::ratio(num, den); }

double to_double(Real x) {
  const Real::Fields fields = x.fields();
  const double magnitude = std::ldexp(static_cast<double>(fields.significand), fields.exponent);
  return fields.negative ? -magnitude : magnitude;
}

class ChordrootDialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(ChordrootDialogue, WritesTheScreenAndExitCode) {
  const DialogueCase& run = GetParam();
  rt::ScriptedConsole console(run.input, "x");
  EXPECT_EQ(entry::run_dialogue(console, chordroot::dialogue), run.exit_code);
  if (run.exit_code < 100) {
    EXPECT_EQ(console.transcript(), run.written);
    EXPECT_EQ(console.keys_read(), 1);
  } else {
    const std::string report = console.transcript().substr(std::min(run.written.size(), console.transcript().size()));
    EXPECT_EQ(console.transcript().substr(0, run.written.size()), run.written);
    EXPECT_TRUE(test_support::is_error_report(report, run.exit_code)) << report;
    EXPECT_EQ(console.keys_read(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ChordrootDialogue, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

TEST(ChordrootDialogue, NegativeAccuracyStopsWithTheLastChordPoint) {
  rt::ScriptedConsole console("1\n1.5\n-1\n");
  EXPECT_EQ(entry::run_dialogue(console, chordroot::dialogue), 1);
  // f there is a rounding error's worth from 0, of either sign.
  const std::string before = prompts + root_label + "1.03763\n" + value_label;
  const std::string after = "0.00000\n" + not_reached;
  EXPECT_TRUE(console.transcript() == before + after || console.transcript() == before + "-" + after)
      << console.transcript();
  EXPECT_EQ(console.keys_read(), 1);
}

// The loop as first written: c = 0 and the test before every chord step, no other stop.
struct UnmendedRoot {
  Real c;
  int chord_steps;
};

UnmendedRoot unmended_iteration(Real a, Real b, Real eps) {
  using chordroot::f;
  Real c;
  int steps = 0;
  while (!(abs(f(c)) <= eps) && steps < 10'000) {
    const Real d = f(b) - f(a);
    const Real n = f(b) * a - f(a) * b;
    c = n / d;
    ++steps;
    if (f(a) * f(c) < Real()) b = c;
    if (f(c) * f(b) < Real()) a = c;
  }
  return {c, steps};
}

struct Interval {
  Real a, b;
};

TEST(ChordIteration, MatchesTheUnmendedLoopBelowSixPointTwoFive) {
  const Interval intervals[] = {{decimal(1), decimal(15, 10)},  {decimal(15, 10), decimal(1)},
                                {decimal(-4), decimal(-3)},     {decimal(15, 10), decimal(25, 10)},
                                {decimal(-10), decimal(10)},    {decimal(0), decimal(15, 10)},
                                {decimal(-35, 10), decimal(0)}, {decimal(12, 10), decimal(5)}};
  const Real accuracies[] = {decimal(1, 100000000), decimal(1, 10000), decimal(1, 1000), decimal(1, 10),
                             decimal(1), decimal(6), Real::from_bits(decimal(625, 100).bits() - 1)};
  for (const Interval& interval : intervals) {
    ASSERT_TRUE(chordroot::interval_accepted(interval.a, interval.b));
    for (const Real eps : accuracies) {
      const UnmendedRoot expected = unmended_iteration(interval.a, interval.b, eps);
      const chordroot::ChordRoot actual = chordroot::chord_iteration(interval.a, interval.b, eps);
      SCOPED_TRACE(testing::Message() << "a " << std::hex << interval.a.bits() << " b " << interval.b.bits()
                                      << " eps " << eps.bits());
      EXPECT_EQ(actual.c, expected.c);
      EXPECT_EQ(actual.chord_steps, expected.chord_steps);
      EXPECT_TRUE(actual.accuracy_reached);
    }
  }
}

struct StepsCase {
  Real a, b, eps;
  int chord_steps;
};

TEST(ChordIteration, CountsChordSteps) {
  const Real eps = decimal(1, 10000);
  const StepsCase cases[] = {
      {decimal(1), decimal(15, 10), eps, 3},        {decimal(15, 10), decimal(1), eps, 3},
      {decimal(-4), decimal(-3), eps, 8},           {decimal(15, 10), decimal(25, 10), eps, 13},
      {decimal(1), decimal(15, 10), decimal(7), 1},  // at least one step, even for 6.25 and above
      {decimal(1), decimal(15, 10), decimal(625, 100), 1},
  };
  for (const StepsCase& run : cases) {
    const chordroot::ChordRoot root = chordroot::chord_iteration(run.a, run.b, run.eps);
    EXPECT_EQ(root.chord_steps, run.chord_steps);
    EXPECT_TRUE(root.accuracy_reached);
  }
}

TEST(ChordIteration, FirstChordPointForALargeAccuracy) {
  // The chord of 1 and 1.5: (f(1.5) - 1.5 f(1)) / (f(1.5) - f(1)) = 1.25 / 1.175 near enough.
  const chordroot::ChordRoot root = chordroot::chord_iteration(decimal(1), decimal(15, 10), decimal(7));
  EXPECT_NEAR(to_double(root.c), 1.25 / 1.175, 1e-10);
}

TEST(ChordIteration, StopsWhenTheChordPointRepeats) {
  // No |f(c)| is at most -1: the chord points settle on one value next to the root, and the
  // iteration stops there instead of running on.
  for (const Interval interval : {Interval{decimal(1), decimal(15, 10)}, Interval{decimal(-4), decimal(-3)},
                                  Interval{decimal(15, 10), decimal(25, 10)}}) {
    const chordroot::ChordRoot root = chordroot::chord_iteration(interval.a, interval.b, decimal(-1));
    EXPECT_FALSE(root.accuracy_reached);
    EXPECT_LT(root.chord_steps, 1000);
    const double c = to_double(root.c);
    EXPECT_TRUE(std::abs(c - 1.0376347378860) < 1e-10 || std::abs(c + 3.0273001002069) < 1e-10 ||
                std::abs(c - 1.9896653623209) < 1e-10)
        << c;
  }
}

TEST(ChordIteration, StopsAfterAMillionCreepingSteps) {
  // From bounds far out on both sides the first chord point is about -1.6e-12, and each later one
  // moves on by about as much only.
  const chordroot::ChordRoot root = chordroot::chord_iteration(decimal(-2000000), decimal(2000000), decimal(1, 10000));
  EXPECT_FALSE(root.accuracy_reached);
  EXPECT_EQ(root.chord_steps, chordroot::max_chord_steps);
  EXPECT_LT(to_double(root.c), -1e-6);
  EXPECT_GT(to_double(root.c), -1e-5);
}

TEST(Cubic, UsesTheNearestRealsToItsConstants) {
  // f(0) is 6.25 exactly, and f(1) = 7.25 - 7.1 exactly, with 7.1 the Real 83 33 33 33 33 63,
  // a little below 7.1: so f(1) is a little above 0.15.
  EXPECT_EQ(chordroot::f(Real()).to_bytes(), (Real::Bytes{0x83, 0x00, 0x00, 0x00, 0x00, 0x48}));
  const Real seven_point_one = Real::from_bytes({0x83, 0x33, 0x33, 0x33, 0x33, 0x63});
  EXPECT_EQ(chordroot::f(Real(1)), decimal(29, 4) - seven_point_one);
  EXPECT_GT(chordroot::f(Real(1)), decimal(15, 100));
}

TEST(Cubic, IntervalTestNeedsOppositeSigns) {
  EXPECT_TRUE(chordroot::interval_accepted(decimal(-10), decimal(10)));  // all three roots
  EXPECT_FALSE(chordroot::interval_accepted(decimal(1), decimal(2)));    // two roots
  EXPECT_FALSE(chordroot::interval_accepted(decimal(3), decimal(4)));    // none
  EXPECT_FALSE(chordroot::interval_accepted(decimal(15, 10), decimal(15, 10)));  // a square
}

const Interval reported_intervals[] = {{decimal(1), decimal(15, 10)},   {decimal(15, 10), decimal(1)},
                                       {decimal(-4), decimal(-3)},      {decimal(15, 10), decimal(25, 10)},
                                       {decimal(-10), decimal(10)},     {decimal(-35, 10), decimal(0)}};

TEST(ChordIteration, ReportsEachStepFromTheIntervalItStartedFrom) {
  for (const Interval& interval : reported_intervals) {
    for (const Real eps : {decimal(1, 10000), decimal(-1)}) {
      SCOPED_TRACE(testing::Message() << "a " << std::hex << interval.a.bits() << " b " << interval.b.bits()
                                      << " eps " << eps.bits());
      std::vector<chordroot::ChordStep<Real>> steps;
      const chordroot::ChordRoot root = chordroot::chord_iteration(
          interval.a, interval.b, eps, [&steps](const chordroot::ChordStep<Real>& step) { steps.push_back(step); });
      ASSERT_EQ(static_cast<std::int32_t>(steps.size()), root.chord_steps);
      EXPECT_EQ(steps.front().a, interval.a);
      EXPECT_EQ(steps.front().b, interval.b);
      for (std::size_t k = 0; k < steps.size(); ++k) {
        const chordroot::ChordStep<Real>& step = steps[k];
        EXPECT_EQ(step.step, static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(step.fc, chordroot::f(step.c)) << k;
        if (k + 1 == steps.size()) break;
        // The next interval keeps one bound and moves the other to this chord point, or keeps both.
        const chordroot::ChordStep<Real>& next = steps[k + 1];
        EXPECT_TRUE((next.a == step.a || next.a == step.c) && (next.b == step.b || next.b == step.c) &&
                    !(next.a == step.c && next.b == step.c))
            << k;
      }
      EXPECT_EQ(steps.back().c, root.c);
      EXPECT_EQ(steps.back().fc, root.fc);
    }
  }
}

// The benchmark's double instantiation: the same chord steps as the Real one.
TEST(ChordIteration, OverDoubleMakesTheSameSteps) {
  for (const Interval& interval : reported_intervals) {
    const double a = to_double(interval.a), b = to_double(interval.b);
    ASSERT_EQ(chordroot::interval_accepted(a, b), chordroot::interval_accepted(interval.a, interval.b));
    const chordroot::ChordRoot over_real = chordroot::chord_iteration(interval.a, interval.b, decimal(1, 10000));
    const chordroot::ChordRoot over_double = chordroot::chord_iteration(a, b, 0.0001);
    EXPECT_EQ(over_double.chord_steps, over_real.chord_steps) << a << " " << b;
    EXPECT_EQ(over_double.accuracy_reached, over_real.accuracy_reached);
    EXPECT_NEAR(over_double.c, to_double(over_real.c), 1e-9);
  }
}

}  // namespace
