/*
 * Holds a table of command-line runs as plain data: which program to start, what to feed it, and
 * the exit code and exact text expected back. The prompt and result strings come first, and the
 * table at the end joins them with the numbers of each run, so one changed prompt alters the
 * expectation of each case built on it. A run that stops early expects a prefix of its prompts,
 * cut with substr at the text of the first prompt not reached. Definition order matters, because
 * the later strings and the table are built from the earlier ones during initialization.
 */
#pragma once
// The programs' runs on a pipe: each program, its numbers, its exit code and its whole output
// from the first prompt on. test_programs_on_a_pipe.cpp runs them; the test of the programs'
// own functions given with --function runs the same inputs again.

#include <ostream>
#include <string>

namespace test_support {

// The table fills this by position, so reordering the fields or inserting one means changing each
// entry.
struct PipeCase {
  const char* name;
  const char* program;
  const char* input;
  // 0 is a normal end, including a refused interval, and 1 a run that gives up after writing a
  // message. A larger value is the runtime error number, such as 106, 200 or 205.
  int exit_code;
  std::string written;  // from the first prompt on; before the report where the run stops with one
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the bytes of the struct.
inline void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.name; }

// If a prompt is reworded here, the find calls in the table must follow: a text not found gives
// npos, and substr then returns all the prompts.
inline const std::string integral_prompts =
    "Введите число шагов:\nВведите нижний предел:\nВведите верхний предел:\nВведите точность вычисления:\n";
// The number brings its own sign column: " 0.75686" leaves two spaces after the equals sign,
// "-0.01718" only one.
inline const std::string integral_result = "Искомый определенный интеграл равен = ";
inline const std::string linsolve_entry =
    "Введите построчно элементы матрицы A\nВвод матрицы A закончен, нажмите любую клавишу\n"
    "Введите одной строкой элементы матрицы B\nВвод матрицы B закончен, нажмите любую клавишу\n";
// The size prompt ends without a line break, so the first line of the matrix entry continues it;
// in the linsolve2 text below, both prompts end their lines.
inline const std::string linsolve_prompts = "Введите размерность матрицы A[n,n] : " + linsolve_entry + "Введите точность вечислений : ";
inline const std::string linsolve2_prompts = "Введите размерность матрицы A[n,n]\n" + linsolve_entry + "Введите точность вечислений: \n";
inline const std::string odetable_prompts =
    "Введите левую границу интервала интегрирования\nВведите правую границу интервала интегрирования\n"
    "Введите начальное условие\nВведите шаг печати\nВведите шаг интегрирования\n";
inline const std::string odetable_heading = "Таблица координат точек принадлежащих функции y=y(x):\n";
// No prompt ends its line, so the first result follows the last prompt directly.
inline const std::string chordroot_prompts =
    "Введите левую границу интервала : Введите правую границу интервала : Введите точность вычислений : ";
inline const std::string not_reached = "Заданная точность не достигнута\n";

// The linsolve figures are iterates, not the exact solution: for 4x+y=9, 2x+5y=12, Jacobi steps
// from zero give (2.25, 2.4), (1.65, 1.5) and, at the sixth, (1.8315, 1.665), the first to move by
// less than 0.01; the exact answer is 1.8333, 1.6667. The cycling system alternates between (1, 1)
// and (0, 0), a change of 1 that never falls below the accuracy 1.
inline const PipeCase pipe_cases[] = {
    {"IntegralWritesThePromptsAndTheIntegral", "integral", "2\n0\n1\n0.001\n", 0, integral_prompts + integral_result + " 0.75686\n"},
    {"IntegralUnreachableAccuracyExitsWithOne", "integral", "2\n0\n1\n0\n", 1,
     integral_prompts + integral_result + " 0.75666\n" + not_reached},
    {"IntegralMistypedNumberStopsWith106", "integral", "2\n0\n1x\n0.001\n", 106,
     integral_prompts.substr(0, integral_prompts.find("Введите точность"))},
    // The step count is a 16-bit number: only the low 16 bits of what is typed count.
    {"IntegralStepCount65538IsTwo", "integral", "65538\n0\n1\n0.001\n", 0, integral_prompts + integral_result + " 0.75686\n"},
    {"IntegralStepCountMinus65534IsTwo", "integral", "-65534\n0\n1\n0.001\n", 0, integral_prompts + integral_result + " 0.75686\n"},
    {"IntegralStepCount65536IsZeroAndDividesByIt", "integral", "65536\n0\n1\n0.001\n", 200, integral_prompts},
    {"LinsolveWritesTheSolution", "linsolve", "2\n4 1\n2 5\n9 12\n0.01\n", 0,
     linsolve_prompts + "Решение системы уравнений : \n  1.83150\n  1.66500\n"},
    {"Linsolve2WritesNoHeading", "linsolve2", "2\n4 1\n2 5\n9 12\n0.01\n", 0, linsolve2_prompts + "  1.83150\n  1.66500\n"},
    {"LinsolveCyclingSystemExitsWithOne", "linsolve2", "2\n1 1\n1 1\n1 1\n1\n", 1,
     linsolve2_prompts + "  1.00000\n  1.00000\n" + not_reached},
    {"LinsolveDivergingIterationStopsWith205", "linsolve", "2\n1 2\n3 1\n1 1\n0.01\n", 205, linsolve_prompts},
    {"OdetableWritesTheTable", "odetable", "0\n1\n1\n0.2\n0.1\n", 0,
     odetable_prompts + odetable_heading +
         " X= 0.00     Y= 1.00\n X= 0.20     Y= 1.20\n X= 0.40     Y= 1.38\n"
         " X= 0.60     Y= 1.54\n X= 0.80     Y= 1.68\n X= 1.00     Y= 1.82\n"},
    {"OdetableNegativeStepExitsWithOne", "odetable", "0\n1\n1\n-0.1\n-0.1\n", 1,
     odetable_prompts + odetable_heading + " X= 0.00     Y= 1.00\nШаг интегрирования не продвигает x к правой границе\n"},
    {"OdetableStepZeroStopsWith200BeforeTheHeading", "odetable", "0\n1\n1\n0.2\n0\n", 200, odetable_prompts},
    {"ChordrootWritesTheRootAndTheValueThere", "chordroot", "1\n1.5\n0.0001\n", 0,
     chordroot_prompts + "корень уравнения =1.03766\nзначение функции при подстановке данного корня =-0.00009\n"},
    {"ChordrootWrongIntervalIsNoError", "chordroot", "1\n2\n0.0001\n", 0, chordroot_prompts + "интервал введен некорректно\n"},
    {"ChordrootCreepingIterationStopsWithOne", "chordroot", "-2e6\n2e6\n0.0001\n", 1,
     chordroot_prompts + "корень уравнения =-0.00000\nзначение функции при подстановке данного корня =6.25001\n" +
         not_reached},
    {"ChordrootOverflowStopsWith205BeforeAnyResult", "chordroot", "-3e6\n3e6\n0.0001\n", 205, chordroot_prompts},
    // What the README and the manual pages say of the input.
    {"AnEmptyLineIsPassedOver", "integral", "\n2\n\n0\n1\n0.001\n", 0, integral_prompts + integral_result + " 0.75686\n"},
    {"AQuestionOfOneNumberSkipsTheRestOfItsLine", "integral", "2 0 1 0.001\n", 106, integral_prompts.substr(0, integral_prompts.find("Введите верхний"))},
    {"TheElementsOfAAndBMayStandOnOneLine", "linsolve", "2\n4 1 2 5 9 12\n0.01\n", 0,
     linsolve_prompts + "Решение системы уравнений : \n  1.83150\n  1.66500\n"},
    {"ARealBeyondTheRangeStopsWith106", "integral", "2\n0\n1e39\n0.001\n", 106,
     integral_prompts.substr(0, integral_prompts.find("Введите точность"))},
    {"ARealBelowTheRangeReadsAsZero", "integral", "2\n0\n1e-63\n0.001\n", 0, integral_prompts + integral_result + " 0.00000\n"},
    // A negative count: each sum (h / 6)(f(a) + f(b)), doubled down to S(-16).
    {"IntegralNegativeCountIsNoIntegral", "integral", "-2\n0\n1\n0.001\n", 0, integral_prompts + integral_result + "-0.01718\n"},
};

}  // namespace test_support
