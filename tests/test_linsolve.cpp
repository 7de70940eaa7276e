// linsolve and linsolve2: whole dialogues of both programs on the scripted console, and the
// solver's sweeps, their reports and its stop, over Real and over double.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "entry/run_program.h"
#include "linsolve/linsolve_dialogue.h"
#include "linsolve/simple_iteration.h"
#include "real/real.h"
#include "real/runtime_error.h"
#include "tests/doubles/scripted_console.h"
#include "tests/error_report.h"

namespace {

using real::Real;

// The screen of a run in parts: the texts of the two programs differ only in the order prompt,
// the accuracy prompt and the heading.
struct Texts {
  entry::Dialogue dialogue;
  std::string order_prompt;
  std::string accuracy_prompt;
  std::string heading;
};

const Texts linsolve_texts{linsolve::linsolve_dialogue, "Введите размерность матрицы A[n,n] : ",
                           "Введите точность вечислений : ", "Решение системы уравнений : \n"};
const Texts linsolve2_texts{linsolve::linsolve2_dialogue, "Введите размерность матрицы A[n,n]\n",
                            "Введите точность вечислений: \n", ""};

const std::string a_prompt = "Введите построчно элементы матрицы A\n";
const std::string a_done = "Ввод матрицы A закончен, нажмите любую клавишу\n";
const std::string b_prompt = "Введите одной строкой элементы матрицы B\n";
const std::string b_done = "Ввод матрицы B закончен, нажмите любую клавишу\n";
const std::string too_large = "Размерность матрицы не должна превышать 1000\n";
const std::string not_reached = "Заданная точность не достигнута\n";

// Everything written up to the solver (the screen of a pipe: nothing typed is echoed).
std::string before_solution(const Texts& texts) {
  return "\f" + texts.order_prompt + a_prompt + a_done + b_prompt + b_done + texts.accuracy_prompt;
}

enum class Ends {
  solved,         // heading (linsolve), the components, exit 0
  not_reached,    // heading, the components, the message, exit 1
  runtime_error,  // the report right after `written`
};

struct DialogueCase {
  const char* name;
  std::string input;
  Ends ends;
  std::string components;  // solved and not_reached: the component lines
  int exit_code;           // runtime_error: the error code
  // runtime_error: the text before the report, for each program; empty: the whole text up to
  // the solver.
  std::string written_linsolve = "";
  std::string written_linsolve2 = "";
};

std::string expected_screen(const DialogueCase& run, const Texts& texts) {
  std::string screen = before_solution(texts) + texts.heading + run.components;
  if (run.ends == Ends::not_reached) screen += not_reached;
  return screen;
}

class LinsolveDialogue : public testing::TestWithParam<DialogueCase> {
 protected:
  void check(const Texts& texts, const std::string& written) {
    const DialogueCase& run = GetParam();
    // Keys that are digits: none of them may turn up among the numbers read.
    rt::ScriptedConsole console(run.input, "987");
    const int code = entry::run_dialogue(console, texts.dialogue);
    const std::string& transcript = console.transcript();
    if (run.ends == Ends::runtime_error) {
      EXPECT_EQ(code, run.exit_code);
      const std::string before = written.empty() ? before_solution(texts) : written;
      ASSERT_EQ(transcript.substr(0, before.size()), before);
      const std::string report = transcript.substr(before.size());
      EXPECT_TRUE(test_support::is_error_report(report, run.exit_code)) << report;
      return;
    }
    EXPECT_EQ(code, run.ends == Ends::solved ? 0 : 1);
    EXPECT_EQ(transcript, expected_screen(run, texts));
    EXPECT_EQ(console.keys_read(), 3);  // steps 7, 11 and the final wait
  }
};

TEST_P(LinsolveDialogue, Linsolve) { check(linsolve_texts, GetParam().written_linsolve); }
TEST_P(LinsolveDialogue, Linsolve2) { check(linsolve2_texts, GetParam().written_linsolve2); }

// n = 11 with 20 on the diagonal and 1 elsewhere, B chosen for the solution 1, 2, ..., 11.
std::string order_eleven_input() {
  std::string input = "11\n";
  for (int i = 1; i <= 11; ++i) {
    for (int j = 1; j <= 11; ++j) input += (i == j ? "20 " : "1 ");
    input += "\n";
  }
  for (int i = 1; i <= 11; ++i) input += std::to_string(19 * i + 66) + " ";
  return input + "\n0.000001\n";
}

std::string order_eleven_solution() {
  std::string lines;
  for (int i = 1; i <= 11; ++i) lines += (i < 10 ? "  " : " ") + std::to_string(i) + ".00000\n";
  return lines;
}

const std::string example_solution = "  1.83150\n  1.66500\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, LinsolveDialogue,
    testing::Values(
        DialogueCase{"Example", "2\n4 1\n2 5\n9 12\n0.01\n", Ends::solved, example_solution, 0},
        DialogueCase{"ElementsOnAnyLines", "2\n4\n1 2\n5 9\n12\n0.01\n", Ends::solved, example_solution, 0},
        // A surplus after A is B, a surplus after B is eps; the rest of the eps line is dropped,
        // and so is the rest of the line of n.
        DialogueCase{"SurplusOfAFlowsIntoB", "2 7 7\n4 1 2 5 9 12\n0.01\n", Ends::solved, example_solution, 0},
        DialogueCase{"SurplusOfBFlowsIntoEps", "2\n4 1\n2 5\n9 12 0.01 5 x\n", Ends::solved, example_solution, 0},
        DialogueCase{"OrderOne", "1\n4\n2\n0.1\n", Ends::solved, "  0.50000\n", 0},
        DialogueCase{"OrderZero", "0\n0.1\n", Ends::solved, "", 0},
        DialogueCase{"NegativeOrder", "-3\n-1\n", Ends::solved, "", 0},
        // Changes 12, 6, 3, 1.5: the change 3 does not pass eps 3.
        DialogueCase{"StrictTestRunsOn", "2\n2 1\n1 2\n48 48\n3\n", Ends::solved, " 16.50000\n 16.50000\n", 0},
        DialogueCase{"StrictTestPasses", "2\n2 1\n1 2\n48 48\n4\n", Ends::solved, " 15.00000\n 15.00000\n", 0},
        DialogueCase{"OrderEleven", order_eleven_input(), Ends::solved, order_eleven_solution(), 0},
        // Alternates between (0, 0) and (1, 1) until the cap, an even count of sweeps.
        DialogueCase{"CyclingSystemStops", "2\n1 1\n1 1\n1 1\n1\n", Ends::not_reached, "  1.00000\n  1.00000\n", 0},
        // eps 0: the iteration settles on a fixed point, which is written.
        DialogueCase{"ZeroAccuracyStops", "2\n4 1\n2 5\n9 12\n0\n", Ends::not_reached, "  1.83333\n  1.66667\n", 0},
        DialogueCase{"ZeroDiagonal", "2\n0 1\n1 2\n0 1\n0.01\n", Ends::runtime_error, "", real::division_by_zero},
        DialogueCase{"ZeroDiagonalInTheLastRow", "2\n1 1\n1 0\n1 0\n0.01\n", Ends::runtime_error, "",
                     real::division_by_zero},
        DialogueCase{"Diverges", "2\n1 2\n3 1\n1 1\n0.01\n", Ends::runtime_error, "", real::real_overflow},
        DialogueCase{"MistypedElement", "2\n4 1\n2 5x\n9 12\n0.01\n", Ends::runtime_error, "", real::bad_number,
                     "\f" + linsolve_texts.order_prompt + a_prompt, "\f" + linsolve2_texts.order_prompt + a_prompt},
        DialogueCase{"MistypedOrder", "12abc\n", Ends::runtime_error, "", real::bad_number,
                     "\f" + linsolve_texts.order_prompt, "\f" + linsolve2_texts.order_prompt},
        DialogueCase{"InputEndsBeforeEps", "1\n4\n2\n", Ends::runtime_error, "", real::bad_number}),
    [](const testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

TEST(LinsolveOrder, AboveTheLimitIsAskedAgain) {
  for (const Texts& texts : {linsolve_texts, linsolve2_texts}) {
    rt::ScriptedConsole console("1001 9\n32767\n1\n4\n2\n0.1\n");
    EXPECT_EQ(entry::run_dialogue(console, texts.dialogue), 0);
    EXPECT_EQ(console.transcript(), "\f" + texts.order_prompt + too_large + texts.order_prompt + too_large +
                                        before_solution(texts).substr(1) + texts.heading + "  0.50000\n");
  }
}

TEST(LinsolveOrder, TheLimitItselfIsTaken) {
  // n = 1000 goes on to the elements: the first one is mistyped.
  for (const Texts& texts : {linsolve_texts, linsolve2_texts}) {
    rt::ScriptedConsole console("1000\n1 x\n");
    EXPECT_EQ(entry::run_dialogue(console, texts.dialogue), real::bad_number);
    EXPECT_EQ(console.transcript().substr(0, console.transcript().find("Runtime error")),
              "\f" + texts.order_prompt + a_prompt);
  }
}

// A system for the solver, its rows and B given as integers.
struct System {
  linsolve::Matrix<Real> A;
  linsolve::Vector<Real> B;
};

System make_system(const std::vector<std::vector<int>>& rows, const std::vector<int>& b) {
  System system{linsolve::Matrix(static_cast<int>(rows.size())), linsolve::Vector(static_cast<int>(b.size()))};
  for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
    for (int j = 1; j <= static_cast<int>(rows.size()); ++j) system.A(i, j) = Real(rows[i - 1][j - 1]);
    system.B[i] = Real(b[i - 1]);
  }
  return system;
}

TEST(SimpleIteration, EmptySystemLeavesXAsItWas) {
  const System system = make_system({}, {});
  linsolve::Vector<Real> x(1), x_prev(1);
  x[1] = Real(7);
  EXPECT_EQ(simple_iteration(system.A, system.B, Real(-1), x, x_prev).status, linsolve::IterationStatus::converged);
  EXPECT_EQ(x[1], Real(7));
}

TEST(SimpleIteration, RowsReadOnlyThePreviousSweep) {
  // Gauss-Seidel would settle at once on (1, 0); the Jacobi sweep goes (1, 1) -> (0, 0) -> ...
  const System system = make_system({{1, 1}, {1, 1}}, {1, 1});
  linsolve::Vector<Real> x, x_prev;
  EXPECT_EQ(simple_iteration(system.A, system.B, Real(1), x, x_prev).status, linsolve::IterationStatus::stopped);
  EXPECT_EQ(x_prev[1], Real(0));
  EXPECT_EQ(x_prev[2], Real(0));
  EXPECT_EQ(x[1], Real(1));
  EXPECT_EQ(x[2], Real(1));
}

// The components of each reported sweep, copied as they are reported (an observer with state,
// taken by reference).
struct SweepLog {
  std::vector<std::int64_t> numbers;
  std::vector<std::vector<Real>> xs;
  void operator()(const linsolve::Sweep<Real>& sweep) {
    numbers.push_back(sweep.sweep);
    std::vector<Real> x;
    for (int i = 1; i <= sweep.x.size(); ++i) x.push_back(sweep.x[i]);
    xs.push_back(x);
  }
};

std::vector<Real> components(const linsolve::Vector<Real>& x) {
  std::vector<Real> values;
  for (int i = 1; i <= x.size(); ++i) values.push_back(x[i]);
  return values;
}

struct IterationCase {
  const char* name;
  std::vector<std::vector<int>> rows;
  std::vector<int> b;
  Real eps;
  linsolve::IterationStatus status;
};

class SimpleIterationSweeps : public testing::TestWithParam<IterationCase> {};

TEST_P(SimpleIterationSweeps, ReportTheFirstApproximationAndEverySweep) {
  const IterationCase& run = GetParam();
  const System system = make_system(run.rows, run.b);
  linsolve::Vector<Real> x, x_prev;
  SweepLog log;
  const linsolve::Iteration iteration =
      simple_iteration(system.A, system.B, run.eps, x, x_prev, log);
  EXPECT_EQ(iteration.status, run.status);
  ASSERT_EQ(static_cast<std::int64_t>(log.numbers.size()), iteration.sweeps + 1);
  for (std::size_t k = 0; k < log.numbers.size(); ++k) EXPECT_EQ(log.numbers[k], static_cast<std::int64_t>(k));
  for (int i = 1; i <= system.A.order(); ++i) EXPECT_EQ(log.xs.front()[i - 1], system.B[i] / system.A(i, i)) << i;
  EXPECT_EQ(log.xs.back(), components(x));
  EXPECT_EQ(log.xs[log.xs.size() - 2], components(x_prev));
}

// The benchmark's double instantiation: the same sweeps as the Real one on the same system.
TEST_P(SimpleIterationSweeps, DoubleSweepsAsOftenAsReal) {
  const IterationCase& run = GetParam();
  const System system = make_system(run.rows, run.b);
  const int n = system.A.order();
  linsolve::Matrix<double> A(n);
  linsolve::Vector<double> B(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = run.rows[i - 1][j - 1];
    B[i] = run.b[i - 1];
  }
  const Real::Fields eps = run.eps.fields();
  linsolve::Vector<Real> x, x_prev;
  linsolve::Vector<double> y, y_prev;
  const linsolve::Iteration over_real = simple_iteration(system.A, system.B, run.eps, x, x_prev);
  const linsolve::Iteration over_double =
      simple_iteration(A, B, std::ldexp(static_cast<double>(eps.significand), eps.exponent), y, y_prev);
  EXPECT_EQ(over_double.sweeps, over_real.sweeps);
  EXPECT_EQ(over_double.status, over_real.status);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, SimpleIterationSweeps,
    testing::Values(IterationCase{"Example", {{4, 1}, {2, 5}}, {9, 12}, Real::ratio(1, 100),
                                  linsolve::IterationStatus::converged},
                    IterationCase{"ThreeUnknowns", {{10, 1, -2}, {1, 8, 3}, {-2, 3, 12}}, {7, -4, 20},
                                  Real::ratio(1, 1000000), linsolve::IterationStatus::converged},
                    // Jacobi on this one alternates (1, 1) and (0, 0): the sweep cap ends it.
                    IterationCase{"Alternating", {{1, 1}, {1, 1}}, {1, 1}, Real(1), linsolve::IterationStatus::stopped},
                    IterationCase{"NoChangeLeft", {{2, 0}, {0, 4}}, {2, 8}, Real(), linsolve::IterationStatus::stopped}),
    [](const testing::TestParamInfo<IterationCase>& info) { return std::string(info.param.name); });

TEST(SimpleIteration, SweepCapKeepsEveryOrderWithinBudget) {
  // At least 100 000 sweeps for the small systems, the multiply-adds bounded for the large.
  for (int n : {1, 2, 10}) EXPECT_GE(linsolve::sweep_cap(n), 100'000) << n;
  for (int n : {11, 100, 999, 1000}) {
    EXPECT_GE(linsolve::sweep_cap(n), 1) << n;
    EXPECT_LE(linsolve::sweep_cap(n) * n * n, 100'000'000) << n;
  }
}

}  // namespace
