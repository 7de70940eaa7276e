#pragma once
// The dialogue cases of integral, odetable and chordroot: what is typed, the whole transcript (or
// all of it before the runtime error report) and the exit code. Each program's dialogue test
// runs them; the test of the programs' own functions given with --function runs the same
// inputs again.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "real/runtime_error.h"

namespace test_support {

struct DialogueCase {
  const char* name;
  const char* input;
  std::string written;  // the whole transcript, or all of it before the runtime error report
  int exit_code;
};

inline void PrintTo(const DialogueCase& c, std::ostream* out) { *out << c.name; }

namespace integral_dialogue {

inline const std::string prompts =
    "\fВведите число шагов:\nВведите нижний предел:\nВведите верхний предел:\nВведите точность вычисления:\n";
inline const std::string label = "Искомый определенный интеграл равен = ";
inline const std::string not_reached = "Заданная точность не достигнута\n";

inline const std::string first_prompts = prompts.substr(0, prompts.find("Введите точность"));

inline const std::vector<DialogueCase> cases = {
    DialogueCase{"OneIteration", "2\n0\n1\n0.001\n", prompts + label + " 0.75686\n", 0},
    DialogueCase{"TwoIterationsWriteTheCoarserSum", "2\n0\n1\n0.000001\n", prompts + label + " 0.75667\n", 0},
    DialogueCase{"EqualLimits", "4\n1\n1\n0.001\n", prompts + label + " 0.00000\n", 0},
    DialogueCase{"ReversedLimits", "10\n1\n0\n0.0001\n", prompts + label + "-0.75666\n", 0},
    DialogueCase{"RestOfTheLineSkipped", "2 7\n0 5\n1\n0.001 x\n", prompts + label + " 0.75686\n", 0},
    // h < 0, both loops empty: each sum halves, doubling on through -2, -4, ... -32.
    DialogueCase{"NegativeCount", "-1\n0\n1\n0.001\n", prompts + label + "-0.01718\n", 0},
    DialogueCase{"ZeroAccuracyStops", "2\n0\n1\n0\n", prompts + label + " 0.75666\n" + not_reached, 1},
    DialogueCase{"NegativeAccuracyStops", "-1\n2\n3\n-1\n", prompts + label + "-0.00001\n" + not_reached, 1},
    DialogueCase{"CountTooLargeToDouble", "16384\n0\n1\n1\n", prompts + label + " 0.75666\n" + not_reached, 1},
    DialogueCase{"CountTooSmallToDouble", "-16385\n0\n1\n1\n", prompts + label + "-0.00002\n" + not_reached, 1},
    // S(-32768): its interior bound -32769 wraps to 32767, so that sum is far from S(-16384).
    DialogueCase{"WrappedLoopBound", "-16384\n2\n3\n0.001\n", prompts + label + "-0.00001\n" + not_reached, 1},
    DialogueCase{"MistypedLimit", "2\n0\n1x\n0.001\n", first_prompts, real::bad_number},
    DialogueCase{"MistypedCount", "12abc\n0\n1\n0.001\n", "\fВведите число шагов:\n", real::bad_number},
    DialogueCase{"ZeroCount", "0\n0\n1\n0.001\n", prompts, real::division_by_zero},
    DialogueCase{"OverflowingInterval", "2\n1e38\n-1e38\n0.001\n", prompts, real::real_overflow},
};

}  // namespace integral_dialogue

namespace odetable_dialogue {

inline const std::string prompts =
    "\fВведите левую границу интервала интегрирования\nВведите правую границу интервала интегрирования\n"
    "Введите начальное условие\nВведите шаг печати\nВведите шаг интегрирования\n";
inline const std::string heading = "Таблица координат точек принадлежащих функции y=y(x):\n";
inline const std::string stalled = "Шаг интегрирования не продвигает x к правой границе\n";

// Rows as the screen shows them, from (x, y) texts already of width 5.
inline std::string rows(const std::vector<std::pair<const char*, const char*>>& points) {
  std::string text;
  for (const auto& [x, y] : points) text += std::string(" X=") + x + "     Y=" + y + "\n";
  return text;
}

inline const std::string example_rows = rows({{" 0.00", " 1.00"},
                                              {" 0.20", " 1.20"},
                                              {" 0.40", " 1.38"},
                                              {" 0.60", " 1.54"},
                                              {" 0.80", " 1.68"},
                                              {" 1.00", " 1.82"}});

inline const std::vector<DialogueCase> cases = {
    DialogueCase{"Example", "0\n1\n1\n0.2\n0.1\n", prompts + heading + example_rows, 0},
    DialogueCase{"RestOfEachLineSkipped", "0 5\n1 5\n1 5\n0.2 5\n0.1 5\n", prompts + heading + example_rows, 0},
    DialogueCase{"RowEveryStep", "0\n1\n1\n0.1\n0.1\n",
                 prompts + heading +
                     rows({{" 0.00", " 1.00"}, {" 0.10", " 1.10"}, {" 0.20", " 1.20"}, {" 0.30", " 1.29"},
                           {" 0.40", " 1.38"}, {" 0.50", " 1.46"}, {" 0.60", " 1.54"}, {" 0.70", " 1.61"},
                           {" 0.80", " 1.68"}, {" 0.90", " 1.75"}, {" 1.00", " 1.82"}}),
                 0},
    DialogueCase{"RightBoundNearer", "0\n0.9\n1\n0.2\n0.1\n",
                 prompts + heading + example_rows.substr(0, example_rows.rfind(" X=")), 0},
    DialogueCase{"EqualBounds", "0\n0\n1\n0.2\n0.1\n", prompts + heading + rows({{" 0.00", " 1.00"}}), 0},
    DialogueCase{"LeftBoundAtTheLimit", "1.25\n1\n1\n0.5\n0.5\n", prompts + heading + rows({{" 1.25", " 1.00"}}),
                 0},
    DialogueCase{"LeftBoundBeyondTheLimit", "2\n1\n1\n0.5\n0.5\n", prompts + heading, 0},
    // A row count of 0 is 65536 steps: x goes from 0 to 32768 before the next test.
    DialogueCase{"PrintStepZero", "0\n1\n1\n0\n0.5\n", prompts + heading + rows({{" 0.00", " 1.00"}}), 0},
    // 65537 cut to 16 bits is 1.
    DialogueCase{"QuotientAbove16Bits", "0\n1\n1\n32768.5\n0.5\n",
                 prompts + heading + rows({{" 0.00", " 1.00"}, {" 0.50", " 1.50"}, {" 1.00", " 1.88"}}), 0},
    DialogueCase{"NegativeStepStalls", "0\n1\n1\n-0.1\n-0.1\n",
                 prompts + heading + rows({{" 0.00", " 1.00"}}) + stalled, 1},
    // Beside 1e10 a step of 0.001 is below half a unit in the last place.
    DialogueCase{"TooSmallStepStalls", "1e10\n2e10\n1\n0.001\n0.001\n",
                 prompts + heading + rows({{"10000000000.00", " 1.00"}}) + stalled, 1},
    DialogueCase{"StepZero", "0\n1\n1\n0\n0\n", prompts, real::division_by_zero},
    DialogueCase{"QuotientBeyond32Bits", "0\n1\n1\n1e10\n1\n", prompts, real::integer_overflow},
    DialogueCase{"QuotientBeyondReal", "0\n1\n1\n1e30\n1e-30\n", prompts, real::real_overflow},
    DialogueCase{"LimitBeyondReal", "0\n1.5e38\n1\n1e38\n1e38\n", prompts + heading, real::real_overflow},
    // 1·1 + (-1)·(-1)·(-1) = 0 at the first point, and at (0, 0) both terms are 0.
    DialogueCase{"SlopeDenominatorZero", "1\n1\n-1\n1\n1\n", prompts + heading + rows({{" 1.00", "-1.00"}}),
                 real::division_by_zero},
    DialogueCase{"InitialConditionZero", "0\n1\n0\n0.2\n0.1\n", prompts + heading + rows({{" 0.00", " 0.00"}}),
                 real::division_by_zero},
    DialogueCase{"MistypedValue", "0\n1\n1x\n0.2\n0.1\n",
                 prompts.substr(0, prompts.find("Введите шаг печати")), real::bad_number},
};

}  // namespace odetable_dialogue

namespace chordroot_dialogue {

inline const std::string prompts =
    "\fВведите левую границу интервала : Введите правую границу интервала : Введите точность вычислений : ";
inline const std::string root_label = "корень уравнения =";
inline const std::string value_label = "значение функции при подстановке данного корня =";
inline const std::string wrong_interval = "интервал введен некорректно\n";
inline const std::string not_reached = "Заданная точность не достигнута\n";

inline std::string result_lines(const std::string& root, const std::string& value) {
  return root_label + root + "\n" + value_label + value + "\n";
}

inline const std::vector<DialogueCase> cases = {
    DialogueCase{"HoldsTwoRoots", "1\n2\n0.0001\n", prompts + wrong_interval, 0},
    DialogueCase{"EqualBounds", "1.5\n1.5\n0.0001\n", prompts + wrong_interval, 0},
    DialogueCase{"MiddleRoot", "1\n1.5\n0.0001\n", prompts + result_lines("1.03766", "-0.00009"), 0},
    DialogueCase{"ReversedBounds", "1.5\n1\n0.0001\n", prompts + result_lines("1.03766", "-0.00009"), 0},
    DialogueCase{"LeftRoot", "-4\n-3\n0.0001\n", prompts + result_lines("-3.02730", "0.00007"), 0},
    DialogueCase{"RightRoot", "1.5\n2.5\n0.0001\n", prompts + result_lines("1.98966", "-0.00004"), 0},
    DialogueCase{"RestOfTheLineSkipped", "1 2\n1.5 x\n0.0001\n", prompts + result_lines("1.03766", "-0.00009"), 0},
    // No longer 0.00000 and 6.25000: the first chord point, inside the interval.
    DialogueCase{"AccuracyAboveSixPointTwoFive", "1\n1.5\n7\n", prompts + result_lines("1.06383", "-0.09922"), 0},
    DialogueCase{"ProductOverflows", "-3e6\n3e6\n0.0001\n", prompts, real::real_overflow},
    DialogueCase{"MistypedBound", "1\n1,5\n0.0001\n",
                 "\fВведите левую границу интервала : Введите правую границу интервала : ", real::bad_number},
};

}  // namespace chordroot_dialogue

}  // namespace test_support
