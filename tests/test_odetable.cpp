// odetable: whole dialogues on the scripted console, the 16-bit row count, the table's rows
// against the same Euler table in doubles, and the reported steps against the rows written.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "entry/run_program.h"
#include "odetable/odetable.h"
#include "odetable/odetable_dialogue.h"
#include "real/real.h"
#include "real/real_text.h"
#include "real/runtime_error.h"
#include "tests/doubles/scripted_console.h"
#include "tests/dialogue_cases.h"
#include "tests/error_report.h"

namespace {

using real::Real;
using test_support::DialogueCase;
using namespace test_support::odetable_dialogue;

// Dereferences the parse result unchecked, so the text must be one parse_real accepts. The
// function shares its name with the namespace; real::parse_real still resolves because lookup
// before :: ignores functions.
Real real(const char* text) { return *real::parse_real(text); }

class OdetableDialogue : public testing::TestWithParam<DialogueCase> {};

// Runs the whole dialogue on scripted input. An exit code below 100, including the 1 of a stalled
// table, means the dialogue ran to its end, so the transcript must match completely. From 100 up
// it is a runtime error stop, where only the text before the report is known exactly.
TEST_P(OdetableDialogue, WritesTheScreenAndExitCode) {
  const DialogueCase& run = GetParam();
  rt::ScriptedConsole console(run.input);
  EXPECT_EQ(entry::run_dialogue(console, odetable::dialogue), run.exit_code);
  const std::string& transcript = console.transcript();
  if (run.exit_code < 100) {
    EXPECT_EQ(transcript, run.written);
    // The final wait polls for a key and leaves it unread.
    EXPECT_GE(console.key_polls(), 1);
    EXPECT_EQ(console.keys_read(), 0);
  } else {
    // Has to be an ASSERT: a transcript shorter than the expected text would make the substr below
    // throw instead of failing the test cleanly.
    ASSERT_EQ(transcript.substr(0, run.written.size()), run.written);
    const std::string report = transcript.substr(run.written.size());
    EXPECT_TRUE(test_support::is_error_report(report, run.exit_code)) << report;
    // An error stop never reaches the final wait, so no key is polled for.
    EXPECT_EQ(console.key_polls(), 0);
  }
}

// The generator turns each case's name into part of the test name, so names must be unique and
// hold only characters googletest allows there.
INSTANTIATE_TEST_SUITE_P(Runs, OdetableDialogue, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

// The steps are kept as text so that they pass through parse_real, as typed values do, before they
// are divided.
struct RowCountCase {
  const char* print_step;
  const char* step;
  int expected;
};

class StepsPerRow : public testing::TestWithParam<RowCountCase> {};

// The quotient is rounded to the nearest integer with halves away from zero, then cut to a signed
// 16-bit value.
TEST_P(StepsPerRow, RoundsAndKeepsTheLow16Bits) {
  const RowCountCase& count = GetParam();
  EXPECT_EQ(odetable::steps_per_row(real(count.print_step), real(count.step)), count.expected);
}

// 0.25 / 0.5 = 0.5 gives 1 and 1.25 / 0.5 = 2.5 gives 3, while 0.2 / 0.5 = 0.4 gives 0. Past 16
// bits, 20000 / 0.5 = 40000 wraps to 40000 - 65536 = -25536, 65537 leaves 1, and -2147483648 has
// only zeros in its low 16 bits.
INSTANTIATE_TEST_SUITE_P(Quotients, StepsPerRow,
                         testing::Values(RowCountCase{"0.2", "0.1", 2}, RowCountCase{"0.25", "0.5", 1},
                                         RowCountCase{"0.75", "0.5", 2}, RowCountCase{"1.25", "0.5", 3},
                                         RowCountCase{"-0.25", "0.5", -1}, RowCountCase{"-0.75", "0.5", -2},
                                         RowCountCase{"0.2", "-0.1", -2}, RowCountCase{"0.2", "0.5", 0},
                                         RowCountCase{"0", "0.5", 0}, RowCountCase{"32767", "1", 32767},
                                         RowCountCase{"32768", "1", -32768}, RowCountCase{"32768.5", "0.5", 1},
                                         RowCountCase{"20000", "0.5", -25536},
                                         RowCountCase{"-2147483648", "1", 0}));

double to_double(Real x) { return x.to_double(); }

using Row = std::pair<double, double>;

// The Euler table in doubles, from the same typed values and row count: an independent statement
// of the method, close to the Real table wherever the rounding does not decide a row.
std::vector<Row> double_table(double left_bound, double right_bound, double initial_y, double step,
                              std::int16_t steps_per_row) {
  const auto slope = [](double x, double y) { return (y * y + x) / (x * x + y * y * y); };
  // A count of zero or less stands for its unsigned 16-bit distance: 0 makes 65536 steps a row, -1
  // makes 65535 and -25536 makes 40000.
  const int steps = steps_per_row > 0 ? steps_per_row : 65536 + steps_per_row;
  std::vector<Row> rows;
  double x = left_bound, y = initial_y;
  // The half step added to the right bound keeps the last row when the summed x lands slightly
  // above the bound. The limit is tested only at row starts, so a row that has begun makes all its
  // steps.
  while (x <= step / 2 + right_bound) {
    rows.emplace_back(x, y);
    for (int k = 0; k < steps; ++k) {
      // y must advance before x, since the slope is taken at the start of the step.
      y += slope(x, y) * step;
      x += step;
    }
  }
  return rows;
}

// One table given as typed text, with the number of rows it must write. Each case needs at least
// one row, because the test reads the last one.
struct TableCase {
  const char* left_bound;
  const char* right_bound;
  const char* initial_y;
  const char* print_step;
  const char* step;
  std::size_t rows;
  const char* last_x;  // the last row's x, exactly
};

class EulerTable : public testing::TestWithParam<TableCase> {};

// Collects only the points flagged as rows and compares them with double_table, which gets the
// same 16-bit step count, so a wrapped count is checked along the whole table.
TEST_P(EulerTable, RowsFollowTheDoubleTable) {
  const TableCase& run = GetParam();
  const Real step = real(run.step);
  const odetable::Table<Real> table{real(run.left_bound), real(run.right_bound), real(run.initial_y), step,
                              odetable::steps_per_row(real(run.print_step), step)};
  std::vector<std::pair<Real, Real>> rows;
  const odetable::TableRun table_run = odetable::euler_table(table, [&rows](const odetable::EulerStep<Real>& point) {
    if (point.row) rows.emplace_back(point.x, point.y);
  });
  EXPECT_EQ(table_run.end, odetable::TableEnd::limit_passed);
  ASSERT_EQ(rows.size(), run.rows);
  EXPECT_EQ(rows.back().first, real(run.last_x));

  const std::vector<Row> expected = double_table(to_double(table.left_bound), to_double(table.right_bound),
                                                 to_double(table.initial_y), to_double(step), table.steps_per_row);
  // Stops before the loop, which indexes both vectors with the same k.
  ASSERT_EQ(expected.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // The tolerance is absolute near zero and relative for large values, so x near 32768 may
    // differ by about 3e-5. y gets a wider one, since its rounding errors pass through the slope
    // at every step.
    EXPECT_NEAR(to_double(rows[k].first), expected[k].first, 1e-9 * (1 + std::abs(expected[k].first))) << k;
    EXPECT_NEAR(to_double(rows[k].second), expected[k].second, 1e-7 * (1 + std::abs(expected[k].second))) << k;
  }
}

// With step 0.5 x stays exact, so the second row's x shows the steps between the rows.
INSTANTIATE_TEST_SUITE_P(Tables, EulerTable,
                         testing::Values(TableCase{"0", "1", "1", "0.5", "0.5", 3, "1"},
                                         TableCase{"-1", "3", "2.5", "1", "0.25", 5, "3"},
                                         TableCase{"0", "0.5", "1", "0.25", "0.5", 2, "0.5"},        // 1 step
                                         TableCase{"0", "1", "1", "0.75", "0.5", 2, "1"},            // 2 steps
                                         TableCase{"0", "32767.5", "1", "-0.25", "0.5", 2, "32767.5"},  // 65535
                                         TableCase{"0", "32768", "1", "0", "0.5", 2, "32768"},          // 65536
                                         TableCase{"0", "0.5", "1", "32768.5", "0.5", 2, "0.5"},     // 1 step
                                         TableCase{"0", "20000", "1", "20000", "0.5", 2, "20000"}));  // 40000

TEST(EulerTable, XIsTheRepeatedSumOfTheStep) {
  // Ten additions of 0.1 round to a value just above 1, and the sixth row of the example has it.
  const Real tenth = real("0.1");
  Real sum;
  for (int k = 0; k < 10; ++k) sum = sum + tenth;
  // Guards the premise: if the sum were exactly 1, the last check could not tell repeated addition
  // from left bound plus k times step.
  ASSERT_NE(sum, Real(1));
  const odetable::Table<Real> table{Real(0), Real(1), Real(1), tenth, 2};
  std::vector<Real> xs;
  odetable::euler_table(table, [&xs](const odetable::EulerStep<Real>& point) {
    if (point.row) xs.push_back(point.x);
  });
  ASSERT_EQ(xs.size(), 6u);
  // The sum exceeds the right bound 1 but stays below 1 + 0.1 / 2 = 1.05, so the sixth row is
  // still written.
  EXPECT_EQ(xs.back(), sum);
}

// The course of a table as its step reports give it, from the dialogue's five typed numbers.
struct CourseCase {
  const char* name;
  const char* input;  // left bound, right bound, initial y, print step, step
  odetable::TableEnd end;
  std::int64_t rows;
};

// Splits the dialogue's input at its newlines. The text must end in one: without it find returns
// npos, end + 1 wraps to 0 and the loop starts over.
std::vector<Real> typed_numbers(const char* input) {
  std::vector<Real> numbers;
  std::string text(input);
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    numbers.push_back(real(text.substr(start, end - start).c_str()));
  }
  return numbers;
}

class EulerCourse : public testing::TestWithParam<CourseCase> {};

// Every step reported once, in order, the flagged points every steps_per_row steps; and the
// flagged points are exactly the rows the dialogue writes.
TEST_P(EulerCourse, FlagsTheRowsTheDialogueWrites) {
  const CourseCase& run = GetParam();
  const std::vector<Real> typed = typed_numbers(run.input);
  // The print step typed[3] enters only through the row count; the table itself holds the
  // integration step typed[4].
  const odetable::Table<Real> table{typed[0], typed[1], typed[2], typed[4], odetable::steps_per_row(typed[3], typed[4])};
  std::vector<odetable::EulerStep<Real>> points;
  const odetable::TableRun table_run =
      odetable::euler_table(table, [&points](const odetable::EulerStep<Real>& point) { points.push_back(point); });
  EXPECT_EQ(table_run.end, run.end);
  EXPECT_EQ(table_run.rows, run.rows);
  // The starting point is reported as step 0, so there is one point more than steps made.
  ASSERT_EQ(static_cast<std::int64_t>(points.size()), table_run.steps + 1);
  const std::int64_t per_row = table.steps_per_row > 0 ? table.steps_per_row : 65536 + table.steps_per_row;
  std::string flagged_rows;
  std::int64_t flagged = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(points[k].step, static_cast<std::int64_t>(k));
    if (!points[k].row) continue;
    EXPECT_EQ(points[k].step % per_row, 0) << k;
    ++flagged;
    flagged_rows += " X=" + real::format_fixed(points[k].x, 5, 2) + "     Y=" + real::format_fixed(points[k].y, 5, 2) + "\n";
  }
  EXPECT_EQ(flagged, table_run.rows);
  // The last row's steps all made: no table ends in the middle of a row.
  EXPECT_EQ(table_run.steps, table_run.rows == 0 ? 0 : table_run.rows * per_row);
  // The final point is where the table ends, by passing the limit or by stalling, so it is
  // reported but is no row. When the left bound is already beyond the limit it is the only point.
  EXPECT_FALSE(points.back().row);

  rt::ScriptedConsole console(run.input);
  // A stalled table ends with exit code 1, any other with 0.
  EXPECT_EQ(entry::run_dialogue(console, odetable::dialogue), run.end == odetable::TableEnd::stalled ? 1 : 0);
  const std::string& transcript = console.transcript();
  const std::size_t rows_start = transcript.find(heading) + heading.size();
  // The rows lie between the heading and either the stall message or the end of the transcript. A
  // table without rows gives an empty slice, equal to the empty flagged_rows.
  const std::size_t rows_end = run.end == odetable::TableEnd::stalled ? transcript.rfind(stalled) : transcript.size();
  EXPECT_EQ(transcript.substr(rows_start, rows_end - rows_start), flagged_rows);
}

// The benchmark's double instantiation: the same rows and steps as the Real one.
class EulerCourseOverDouble : public testing::TestWithParam<CourseCase> {};

// Runs both instantiations without a step callback and compares only the ending and the counts,
// which must agree although the rounding of x and y differs.
TEST_P(EulerCourseOverDouble, MakesTheSameSteps) {
  const CourseCase& run = GetParam();
  const std::vector<Real> typed = typed_numbers(run.input);
  std::vector<double> as_double;
  for (Real x : typed) as_double.push_back(to_double(x));
  const odetable::Table<Real> over_real{typed[0], typed[1], typed[2], typed[4], odetable::steps_per_row(typed[3], typed[4])};
  const odetable::Table<double> over_double{as_double[0], as_double[1], as_double[2], as_double[4],
                                    odetable::steps_per_row(as_double[3], as_double[4])};
  EXPECT_EQ(over_double.steps_per_row, over_real.steps_per_row);
  const odetable::TableRun real_run = odetable::euler_table(over_real);
  const odetable::TableRun double_run = odetable::euler_table(over_double);
  EXPECT_EQ(double_run.end, real_run.end);
  EXPECT_EQ(double_run.rows, real_run.rows);
  EXPECT_EQ(double_run.steps, real_run.steps);
}

// The input order is left bound, right bound, initial y, print step, step. OneStepARow goes from
// -1 to 3 by 0.25, which is 16 steps and 17 rows. PrintStepZero makes 65536 steps after its first
// row, so x jumps to 32768, past the limit 1.25. BeyondTheLimit starts at 2, above 1.25, and has
// no row.
const CourseCase course_cases[] = {
    {"Example", "0\n1\n1\n0.2\n0.1\n", odetable::TableEnd::limit_passed, 6},
    {"OneStepARow", "-1\n3\n2.5\n0.25\n0.25\n", odetable::TableEnd::limit_passed, 17},
    {"PrintStepZero", "0\n1\n1\n0\n0.5\n", odetable::TableEnd::limit_passed, 1},
    {"RowAtTheLimit", "0\n0.75\n1\n0.5\n0.5\n", odetable::TableEnd::limit_passed, 3},  // x = 1 = 0.25 + 0.75
    {"BeyondTheLimit", "2\n1\n1\n0.5\n0.5\n", odetable::TableEnd::limit_passed, 0},
    {"NegativeStepStalls", "0\n1\n1\n-0.1\n-0.1\n", odetable::TableEnd::stalled, 1},
    // Last: a double carries 1e10 + 0.001 on, so this stall has no double counterpart.
    {"TooSmallStepStalls", "1e10\n2e10\n1\n0.001\n0.001\n", odetable::TableEnd::stalled, 1},
};

std::string course_name(const testing::TestParamInfo<CourseCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Tables, EulerCourse, testing::ValuesIn(course_cases), course_name);
// The end - 1 drops the last case, the stall that only Real shows, so new cases must go before it.
INSTANTIATE_TEST_SUITE_P(Tables, EulerCourseOverDouble,
                         testing::ValuesIn(std::begin(course_cases), std::end(course_cases) - 1), course_name);

// The slope is (y * y + x) / (x * x + y * y * y); the cube keeps the sign of y, which the case
// with y = -1 checks.
TEST(Slope, IsTheQuotientOfTheTwoSums) {
  EXPECT_EQ(odetable::slope(Real(0), Real(1)), Real(1));
  EXPECT_EQ(odetable::slope(Real(2), Real(-1)), Real(1));  // (1 + 2) / (4 - 1)
  // (4 + 1) / (1 + 8) = 5/9.
  EXPECT_EQ(odetable::slope(Real(1), Real(2)), Real::ratio(5, 9));
}

}  // namespace
