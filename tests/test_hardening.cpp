// Every input ends: the runs whose loops could go on for ever without the stops the programs
// make, each on a pipe with a hard timeout (a hang fails; a slow run does not), with the exit code
// and the last line written.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tests/pipe_run.h"

namespace {

using namespace std::chrono_literals;

const std::string not_reached = "Заданная точность не достигнута";
const std::string stalled = "Шаг интегрирования не продвигает x к правой границе";

// An order-1000 system: 2000 on the diagonal, 1 elsewhere, B all 1 (x = 1/2999 in every component).
std::string order_1000_system(const std::string& eps) {
  constexpr int n = 1000;
  std::string input = std::to_string(n) + "\n";
  input.reserve(2'100'000);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) input += i == j ? "2000 " : "1 ";
    input += "\n";
  }
  for (int i = 0; i < n; ++i) input += "1 ";
  return input + "\n" + eps + "\n";
}

// The last line written, its runtime error location (which moves with the build) as HHHH:LLLL.
std::string last_line(const std::string& out) {
  std::string text = out;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  const std::string report = "Runtime error ";
  const std::size_t at = line.find(report);
  if (at != std::string::npos && line.size() >= at + report.size() + 7 + 9) {
    line.replace(at + report.size() + 7, 9, "HHHH:LLLL");
  }
  return line;
}

struct EndingRun {
  const char* name;
  const char* program;
  std::string input;
  int exit_code;
  std::string last_line;
};

void PrintTo(const EndingRun& run, std::ostream* os) { *os << run.name; }

class EveryInputEnds : public testing::TestWithParam<EndingRun> {};

TEST_P(EveryInputEnds, WithTheDecidedExitCodeAndLastLine) {
  const EndingRun& c = GetParam();
  const auto run = test_support::run_on_pipe(std::string(PROGRAM_DIR "/") + c.program, c.input, {}, 60s);
  ASSERT_FALSE(run.timed_out) << c.name << ": still running after 60 s";
  EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
  EXPECT_EQ(last_line(run.out), c.last_line) << run.out;
}

const std::vector<EndingRun> runs = {
    // The step count would double beyond 16 bits.
    {"IntegralAccuracyZero", "integral", "2\n0\n1\n0\n", 1, not_reached},
    {"IntegralAccuracyBelowTheNoise", "integral", "2\n0\n1\n1e-30\n", 1, not_reached},
    // A sweep that changes nothing, the sweep cap, an overflow.
    {"LinsolveAccuracyZero", "linsolve", "2\n4 1\n2 5\n9 12\n0\n", 1, not_reached},
    {"LinsolveCycling", "linsolve", "2\n1 1\n1 1\n1 1\n0.5\n", 1, not_reached},
    {"LinsolveSlowlyDivergingToTheCap", "linsolve", "2\n1 1.0001\n1.0001 1\n1 1\n0.001\n", 1, not_reached},
    {"LinsolveDivergingToOverflow", "linsolve", "2\n1 1.01\n1.01 1\n1 1\n0.001\n", 205,
     "Введите точность вечислений : Runtime error 205 at HHHH:LLLL."},
    {"LinsolveOrder1000", "linsolve", order_1000_system("0.000001"), 0, "  0.00033"},
    {"LinsolveOrder1000AccuracyZero", "linsolve", order_1000_system("0"), 1, not_reached},
    // x that never passes the limit; 65536 steps between rows.
    {"OdetableNegativeStep", "odetable", "0\n1\n1\n0.1\n-0.1\n", 1, stalled},
    {"OdetableStepTooSmallToMoveX", "odetable", "1e6\n2e6\n1\n1e-9\n1e-9\n", 1, stalled},
    {"OdetablePrintStepZero", "odetable", "0\n1\n1\n0\n0.5\n", 0, " X= 0.00     Y= 1.00"},
    // Accuracies the chord points cannot meet, and the creeping chord point.
    {"ChordrootNegativeAccuracy", "chordroot", "1\n1.5\n-1\n", 1, not_reached},
    {"ChordrootAccuracyZero", "chordroot", "1\n1.5\n0\n", 0, "значение функции при подстановке данного корня =0.00000"},
    {"ChordrootCreeping", "chordroot", "-2e6\n2e6\n0.0001\n", 1, not_reached},
};

INSTANTIATE_TEST_SUITE_P(Runs, EveryInputEnds, testing::ValuesIn(runs),
                         [](const testing::TestParamInfo<EndingRun>& info) { return std::string(info.param.name); });

}  // namespace
