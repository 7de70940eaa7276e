// The five programs as built, with --trace FILE and --plot FILE.svg: the trace's rows are the
// routine's own steps, every number read back as the same Real; the dialogue is the same byte
// for byte with and without the options, on a pipe, from arguments and in a terminal; a run cut
// by Ctrl-C or a runtime error keeps its rows; a file that cannot be opened stops the run before
// the dialogue (exit 2); a write that fails later is reported once and changes nothing else; and
// the picture renders and draws what the trace holds.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "chordroot/chordroot.h"
#include "integral/integral.h"
#include "linsolve/simple_iteration.h"
#include "odetable/odetable.h"
#include "real/real.h"
#include "real/real_text.h"
#include "real/runtime_error.h"
#include "tests/pipe_run.h"
#include "tests/pty_process.h"
#include "tests/svg_probe.h"
#include "tests/test_files.h"

namespace {

using test_support::contents;
using test_support::temporary;
using namespace std::chrono_literals;
using real::Real;
using Numbers = std::vector<std::string>;

using test_support::program_path;

// Splits on every line end and comma, with no quoting rules. The line end that closes the text
// adds no row, but a last line without one still becomes a row, so a caller that cares about a cut
// row has to check the end of the text itself. An empty line gives a row with no fields, and an
// empty last field is dropped: "1,2," reads as two fields.
std::vector<std::vector<std::string>> csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The reference is used within this turn of the loop only, since the next emplace_back may
    // move the rows.
    std::vector<std::string>& fields = rows.emplace_back();
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) fields.push_back(cell);
  }
  return rows;
}

// One number to a line, as the dialogue reads them from a pipe: {"2", "0"} becomes "2\n0\n". The
// tests also put it into failure messages to tell the cases apart.
std::string input_of(const Numbers& numbers) {
  std::string text;
  for (const auto& n : numbers) text += n + "\n";
  return text;
}

// For numbers known to be readable. A text that parse_real refuses makes value() throw, which
// fails the test that asked instead of letting it go on with a wrong number.
Real real(const std::string& text) { return real::parse_real(text).value(); }

// The routine's own steps, as the trace should have them: integers and Reals.
using Cell = std::variant<std::int64_t, Real>;
using Steps = std::vector<std::vector<Cell>>;

// Each program's routine run in this process on the numbers typed, its steps gathered up to
// the end or to the runtime error that stops it.
Steps integral_steps(const Numbers& typed) {
  // Declared outside the try block, so the steps taken before a runtime error survive it and are
  // returned. With n = 0 the error comes before the first comparison and the result is empty,
  // which expect_trace takes as a trace of the header alone.
  Steps steps;
  try {
    integral::integrate(*real::parse_int(typed[0]), real(typed[1]), real(typed[2]), real(typed[3]),
                        [&](const integral::Comparison<Real>& c) {
                          // The order of the cells is the order of the columns in integral_header,
                          // because expect_trace compares field by field by position.
                          steps.push_back({std::int64_t{c.n}, c.coarse, c.fine, c.estimate});
                        });
  } catch (const real::RuntimeError&) {
  }
  return steps;
}

// The numbers typed are n, then n * n coefficients row by row, then n right-hand sides, then the
// accuracy. For n = 2 and {"2", "4", "1", "2", "5", "9", "12", "0.01"} the matrix is 4 1 / 2 5,
// the right-hand side 9 12 and the accuracy 0.01. Cell and vector indices start at 1.
Steps linsolve_steps(const Numbers& typed) {
  // A negative size is taken as 0. The loops below then read nothing and `next` stays at 1, so the
  // accuracy is the second number typed, as in {"0", "0.1"}.
  const int n = std::max<int>(0, *real::parse_int(typed[0]));
  linsolve::Matrix<Real> A(n);
  linsolve::Vector<Real> B(n), x, x_prev;
  std::size_t next = 1;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = real(typed[next++]);
  }
  for (int i = 1; i <= n; ++i) B[i] = real(typed[next++]);
  Steps steps;
  try {
    linsolve::simple_iteration(A, B, real(typed[next]), x, x_prev, [&](const linsolve::Sweep<Real>& sweep) {
      // A row of one cell, the sweep's number, to which the n unknowns are added. For the empty
      // system the row stays at that one cell, matching the header "sweep". The values are copied
      // here because each later sweep brings new ones.
      std::vector<Cell>& row = steps.emplace_back(1, sweep.sweep);
      for (int i = 1; i <= n; ++i) row.push_back(sweep.x[i]);
    });
  } catch (const real::RuntimeError&) {
  }
  return steps;
}

// Up to `most` steps.
Steps first_odetable_steps(const Numbers& typed, std::size_t most) {
  Steps steps;
  // Thrown out of the callback to leave euler_table early. A run whose right bound is practically
  // out of reach could not be replayed to its end, so the replay has to be cut from inside.
  struct Enough {};
  try {
    const Real step = real(typed[4]);
    // steps_per_row is called inside the try block too, since the count itself can end in a
    // runtime error; the result is then an empty list of steps.
    const odetable::Table<Real> table{real(typed[0]), real(typed[1]), real(typed[2]), step,
                                      odetable::steps_per_row(real(typed[3]), step)};
    odetable::euler_table(table, [&](const odetable::EulerStep<Real>& point) {
      // Tested before the step is added, so the call after the last wanted step is the one that
      // stops the run and exactly `most` steps are returned. A routine that ends sooner returns
      // fewer.
      if (steps.size() == most) throw Enough{};
      steps.push_back({point.step, point.x, point.y, std::int64_t{point.row}});
    });
  } catch (const real::RuntimeError&) {
  } catch (const Enough&) {
  }
  return steps;
}

// The step count cannot reach SIZE_MAX, so the limit never applies and the replay goes to the end
// of the table or to its runtime error.
Steps odetable_steps(const Numbers& typed) { return first_odetable_steps(typed, SIZE_MAX); }

// An interval that interval_accepted refuses gives no steps, as 0 to 1 does: the program then
// writes the header alone and still exits with 0. There is no catch, so a runtime error in the
// iteration would escape and fail the test.
Steps chordroot_steps(const Numbers& typed) {
  const Real a = real(typed[0]), b = real(typed[1]);
  Steps steps;
  if (!chordroot::interval_accepted(a, b)) return steps;
  chordroot::chord_iteration(a, b, real(typed[2]), [&](const chordroot::ChordStep<Real>& s) {
    steps.push_back({std::int64_t{s.step}, s.a, s.b, s.c, s.fc});
  });
  return steps;
}

// The trace's rows are the steps, row by row and field by field: an integer as written, a Real
// read back by the programs' own reading as exactly the Real of the step.
void expect_trace(const std::string& trace, const std::string& header, const Steps& steps, const std::string& what) {
  // This also catches an empty trace. A failed ASSERT leaves this function alone, so a caller that
  // loops over cases goes on with the next one.
  ASSERT_TRUE(trace.ends_with('\n')) << what << ": a row cut short";
  const auto rows = csv(trace);
  // Needed before the subtraction below: with no rows at all, rows.size() - 1 would wrap round to
  // a huge unsigned number.
  ASSERT_GE(rows.size(), 1u) << what;
  std::string written_header;
  for (const auto& column : rows[0]) written_header += (written_header.empty() ? "" : ",") + column;
  EXPECT_EQ(written_header, header) << what;
  // Both this count and the field count below must hold before the loops index the two lists side
  // by side.
  ASSERT_EQ(rows.size() - 1, steps.size()) << what;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& fields = rows[i + 1];
    ASSERT_EQ(fields.size(), steps[i].size()) << what << ", row " << i + 1;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (const auto* integer = std::get_if<std::int64_t>(&steps[i][k])) {
        EXPECT_EQ(fields[k], std::to_string(*integer)) << what << ", row " << i + 1 << ", field " << k + 1;
      } else {
        const std::optional<Real> read = real::parse_real(fields[k]);
        ASSERT_TRUE(read.has_value()) << what << ": " << fields[k];
        // Compared by bits, with no tolerance: a decimal that reads back as a neighbouring Real is
        // a failure, however close it is.
        EXPECT_EQ(read->bits(), std::get<Real>(steps[i][k]).bits())
            << what << ", row " << i + 1 << ", field " << k + 1 << ": " << fields[k];
      }
    }
  }
}

// One run of a program and what its trace should be. `steps` replays the same numbers in this
// process, so the expected rows are computed and not stored, and a new case needs just its
// numbers, exit code and header.
struct TraceCase {
  std::string program;
  Numbers numbers;
  int exit_code;
  std::string header;
  std::function<Steps(const Numbers&)> steps;
};

// These three must stay above trace_cases: globals of one source file are initialised in the order
// they are defined, and the table copies the strings.
const std::string integral_header = "n,s_n,s_2n,estimate";
const std::string odetable_header = "step,x,y,row";
const std::string chordroot_header = "step,a,b,c,f_c";

// Runs that end normally, runs ended by a runtime error and runs with no step at all, for each way
// a trace can finish. In the diverging system 1 2 / 3 1 the products off the diagonal make the
// unknowns grow about sixfold every two sweeps until 205. Other tests walk this table too, so a
// case added here is also run in hexadecimal, on a shared stream and against a full device.
const std::vector<TraceCase> trace_cases = {
    {"integral", {"2", "0", "1", "0.001"}, 0, integral_header, integral_steps},
    {"integral", {"-3", "2", "-1", "1e-8"}, 1, integral_header, integral_steps},
    {"integral", {"2", "0", "1", "0"}, 1, integral_header, integral_steps},       // to the 16-bit limit
    {"integral", {"0", "0", "1", "0.1"}, 200, integral_header, integral_steps},   // the header alone
    {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "0.01"}, 0, "sweep,x1,x2", linsolve_steps},
    {"linsolve2", {"3", "10", "1", "1", "2", "10", "1", "2", "2", "10", "12", "13", "14", "1e-9"}, 0, "sweep,x1,x2,x3",
     linsolve_steps},
    {"linsolve", {"2", "1", "2", "3", "1", "1", "1", "0.1"}, 205, "sweep,x1,x2", linsolve_steps},  // diverging
    {"linsolve2", {"0", "0.1"}, 0, "sweep", linsolve_steps},  // the empty system
    {"odetable", {"0", "1", "1", "0.5", "0.25"}, 0, odetable_header, odetable_steps},
    {"odetable", {"0", "-2", "1.5", "-0.1", "-0.03"}, 0, odetable_header, odetable_steps},
    {"odetable", {"1", "1", "-1", "1", "1"}, 200, odetable_header, odetable_steps},  // x² + y³ = 0 at once
    {"chordroot", {"1.5", "3", "0.0001"}, 0, chordroot_header, chordroot_steps},
    {"chordroot", {"-4", "0", "1e-12"}, 1, chordroot_header, chordroot_steps},
    {"chordroot", {"1.5", "3", "0"}, 1, chordroot_header, chordroot_steps},    // until c repeats
    {"chordroot", {"0", "1", "0.1"}, 0, chordroot_header, chordroot_steps},    // refused: the header alone
};

// The numbers go in as arguments with standard input empty. Negative ones such as -3 or -0.03 must
// be taken as numbers, not as options. Standard error has to stay empty even when the run ends
// with 200 or 205.
TEST(Trace, EachRowIsAStepOfTheRoutineReadBackExactly) {
  for (const TraceCase& c : trace_cases) {
    const std::string what = c.program + " " + input_of(c.numbers);
    const std::string trace = temporary("trace.csv");
    std::vector<std::string> arguments = {"--trace", trace};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());
    const auto run = test_support::run_on_pipe(program_path(c.program), "", arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << what << run.out;
    EXPECT_EQ(run.err, "") << what;
    expect_trace(contents(trace), c.header, c.steps(c.numbers), what);
  }
}

// Standard error is read as the trace itself, so any other text written there would show up as a
// bad header or an extra row.
TEST(Trace, DashIsStandardError) {
  const Numbers numbers = {"1.5", "3", "0.0001"};
  const auto run = test_support::run_on_pipe(program_path("chordroot"), input_of(numbers), {"--trace", "-"});
  EXPECT_EQ(run.exit_code, 0);
  expect_trace(run.err, chordroot_header, chordroot_steps(numbers), "chordroot on standard error");
}

// Each option's value after "=" in the same word, as well as in the next word: the same files.
TEST(Files, AValueAfterAnEqualsSignIsTheSameAsTheNextWord) {
  const Numbers numbers = {"1.5", "3", "0.0001"};
  const std::string apart_trace = temporary("apart.csv"), apart_plot = temporary("apart.svg");
  const std::string joined_trace = temporary("joined.csv"), joined_plot = temporary("joined.svg");
  const auto apart = test_support::run_on_pipe(program_path("chordroot"), input_of(numbers),
                                               {"--trace", apart_trace, "--plot", apart_plot, "--trace-format", "hex"});
  const auto joined = test_support::run_on_pipe(program_path("chordroot"), input_of(numbers),
                                                {"--trace=" + joined_trace, "--plot=" + joined_plot, "--trace-format=hex"});
  EXPECT_EQ(joined.exit_code, 0) << joined.err;
  EXPECT_EQ(joined.out, apart.out);
  // Without this, two empty traces would pass the comparison below.
  EXPECT_FALSE(contents(joined_trace).empty());
  EXPECT_EQ(contents(joined_trace), contents(apart_trace));
  EXPECT_EQ(contents(joined_plot), contents(apart_plot));
}

// --trace-format hex: the same trace with every Real in C99 hexadecimal, which strtod and Python's
// float.fromhex (as the README's example reads it) take as exactly the double of that Real.
TEST(Trace, InHexadecimalOtherToolsReadTheSameReals) {
  for (const TraceCase& c : trace_cases) {
    const std::string what = c.program + " " + input_of(c.numbers);
    const std::string decimal = temporary("decimal.csv"), hex = temporary("hex.csv");
    test_support::run_on_pipe(program_path(c.program), input_of(c.numbers), {"--trace", decimal});
    const auto run = test_support::run_on_pipe(program_path(c.program), input_of(c.numbers),
                                               {"--trace-format", "hex", "--trace", hex});
    EXPECT_EQ(run.exit_code, c.exit_code) << what;
    const auto exact = csv(contents(decimal)), written = csv(contents(hex));
    ASSERT_EQ(written.size(), exact.size()) << what;
    // Integers carry no 0x prefix and pass through as text. The sign is looked for as well, as a
    // negative number starts with "-0x".
    const std::string fields = "[float.fromhex(v) if v.startswith(('0x', '-0x')) else v for v in row.values()]";
    // With -c, sys.argv[0] is "-c" itself and the file is sys.argv[1]. DictReader takes the header
    // for its keys, so the output has one line per step, which is why the loop below starts at row
    // 1. Python prints a float with enough digits to read back as the same double.
    const auto python = test_support::run_on_pipe(
        "/usr/bin/python3", "", {"-c", "import csv, sys\nfor row in csv.DictReader(open(sys.argv[1])): print(*" + fields + ")", hex});
    std::istringstream python_lines(python.out);
    EXPECT_EQ(written[0], exact[0]) << what << ": the header";
    for (std::size_t i = 1; i < exact.size(); ++i) {
      std::string python_line;
      std::getline(python_lines, python_line);
      std::istringstream python_fields(python_line);
      ASSERT_EQ(written[i].size(), exact[i].size()) << what;
      for (std::size_t k = 0; k < exact[i].size(); ++k) {
        std::string from_python;
        // Read before the integer fields are skipped below, so that Python's words stay in step
        // with the fields of the trace.
        python_fields >> from_python;
        // Column 3 is an integer for odetable alone: in a system of three unknowns the same
        // position holds x3, a Real.
        if (k == 0 || (c.program == "odetable" && k == 3)) {  // the step and the row flag: integers
          EXPECT_EQ(written[i][k], exact[i][k]) << what;
          continue;
        }
        const double value = real(exact[i][k]).to_double();
        EXPECT_TRUE(written[i][k].starts_with("0x") || written[i][k].starts_with("-0x")) << written[i][k];
        EXPECT_EQ(std::strtod(written[i][k].c_str(), nullptr), value) << what << ": " << written[i][k];
        EXPECT_EQ(std::strtod(from_python.c_str(), nullptr), value) << what << ": Python read " << from_python;
      }
    }
  }
  // An unknown format stops the program before the dialogue: exit code 2, nothing on standard
  // output, although the numbers that follow are good.
  const auto refused = test_support::run_on_pipe(program_path("integral"), "", {"--trace-format", "octal", "2", "0", "1", "0.1"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(refused.err.starts_with("integral: unknown argument \"octal\"; usage: ")) << refused.err;
  EXPECT_EQ(refused.out, "");
}

// Each line of `trace` is a whole line of `mixed` (a line of its own, ended by `line_end`), in
// the trace's order.
void expect_whole_lines(const std::string& mixed, const std::string& trace, const std::string& line_end, const std::string& what) {
  const std::string text = "\n" + mixed;  // every line follows a line end
  std::size_t at = 0;
  std::istringstream lines(trace);
  for (std::string row; std::getline(lines, row);) {
    const std::size_t found = text.find("\n" + row + line_end, at);
    ASSERT_NE(found, std::string::npos) << what << ": \"" << row << "\" is not a line of its own in\n" << mixed;
    // The next search starts at the end of this line and not past it, because that line end is
    // also the start of the next line. In "\na\nb\n" the row "a" is found at 0 and `at` becomes 2,
    // the line end that "\nb\n" needs. With "\r\n" it stands on the "\r", just before it.
    at = found + 1 + row.size();
  }
}

// The trace on the dialogue's own stream (2>&1) or on its terminal: each row a whole line, never
// glued to a prompt that leaves its line open, none before the clear-screen that would wipe it.
TEST(Trace, OnTheDialoguesStreamEachRowIsALineOfItsOwn) {
  for (const TraceCase& c : trace_cases) {
    const std::string what = c.program + " " + input_of(c.numbers);
    const std::string file = temporary("trace.csv");
    test_support::run_on_pipe(program_path(c.program), input_of(c.numbers), {"--trace", file});
    const std::string trace = contents(file);
    const auto plain = test_support::run_on_pipe(program_path(c.program), input_of(c.numbers));
    // The shell gets the program's path as $0, so a path with spaces needs no quoting of its own,
    // and 2>&1 puts both streams into one pipe in the order they were written.
    const auto mixed = test_support::run_on_pipe("/bin/sh", input_of(c.numbers),
                                                 {"-c", "\"$0\" --trace - 2>&1", program_path(c.program)});
    EXPECT_EQ(mixed.exit_code, c.exit_code) << what;
    expect_whole_lines(mixed.out, trace, "\n", what);
    // The dialogue is all there, in its order: the rows and the line ends aside.
    std::string dialogue;
    // Lines that equal a whole row of the trace are dropped and the rest joined without line ends.
    // Line ends cannot be compared, since a row that follows an open prompt needs an extra one
    // before it; the plain output has its own erased to match.
    std::istringstream lines(mixed.out);
    const std::string rows = "\n" + trace;
    for (std::string line; std::getline(lines, line);) {
      // With a line end on both sides a line counts as a row only as a whole: a dialogue line "1"
      // is not taken for the start of a row "1,...".
      if (rows.find("\n" + line + "\n") == std::string::npos) dialogue += line;
    }
    std::string expected = plain.out;
    std::erase(expected, '\n');
    EXPECT_EQ(dialogue, expected) << what;
  }
  // In the terminal the same numbers are typed twice: once with the trace in a file, which gives
  // the rows to expect, and once with the trace on the screen.
  for (const auto& [program, typed] : std::vector<std::pair<std::string, std::string>>{
           {"integral", "2\r0\r1\r0.001\r"}, {"odetable", "0\r1\r1\r0.2\r0.1\r"}, {"chordroot", "1\r1.5\r0.0001\r"}}) {
    const std::string file = temporary("trace.csv");
    test_support::PtyProcess terminal({program_path(program), "--trace", file});
    // Typing starts after the first prompt has appeared, when the program is known to be running
    // its dialogue.
    ASSERT_TRUE(terminal.read_until("Введите"));
    terminal.write(typed);
    terminal.read_for(300ms);
    terminal.write(" ");
    ASSERT_TRUE(terminal.wait_for_exit(20s).has_value());
    test_support::PtyProcess shared({program_path(program), "--trace", "-"});
    ASSERT_TRUE(shared.read_until("Введите"));
    shared.write(typed);
    shared.read_for(300ms);
    shared.write(" ");
    ASSERT_TRUE(shared.wait_for_exit(20s).has_value());
    const std::string screen = shared.output();
    const std::string cleared = "\x1b[2J";
    ASSERT_NE(screen.rfind(cleared), std::string::npos) << program;
    // Only what follows the last clear-screen is searched, so a row written before it counts as
    // lost. The terminal turns each line end into "\r\n", hence the other line_end.
    expect_whole_lines(screen.substr(screen.rfind(cleared) + cleared.size()), contents(file), "\r\n", program + " on its terminal");
  }
}

// What the user sees ------------------------------------------------------------------------------

struct Dialogue {
  std::string program;
  Numbers numbers;
  bool method_reached = true;  // else no picture: its file is left empty
};

// The refused interval of chordroot still counts as a method reached, because its picture holds
// the curve. The two marked false stop earlier: at a number that cannot be read, and at a quotient
// of 1e10 / 1 too large for the count of steps.
const std::vector<Dialogue> dialogues = {
    {"integral", {"2", "0", "1", "0.001"}},
    {"integral", {"2", "0", "1x", "0.001"}, false},  // 106
    {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "0.01"}},
    {"linsolve2", {"2", "1", "2", "3", "1", "1", "1", "0.1"}},  // 205 in the method: the sweeps so far drawn
    {"odetable", {"0", "1", "1", "0.5", "0.25"}},
    {"odetable", {"0", "1", "1", "1e10", "1"}, false},  // 207 for the steps between rows
    {"chordroot", {"1.5", "3", "0.0001"}},
    {"chordroot", {"0", "1", "0.1"}},  // the interval refused: f drawn, no chord
};

// Pass false for `same_errors` where standard error is meant to differ: it holds the trace itself
// or the report of a failed write.
void expect_same_run(const test_support::PipeRun& with, const test_support::PipeRun& without, const std::string& what,
                     bool same_errors = true) {
  EXPECT_EQ(with.exit_code, without.exit_code) << what;
  EXPECT_EQ(with.out, without.out) << what;
  if (same_errors) {
    EXPECT_EQ(with.err, without.err) << what;
  }
}

TEST(Dialogue, TheSameWithAndWithoutTheOptionsOnAPipeAndFromArguments) {
  for (const Dialogue& d : dialogues) {
    const std::string what = d.program + " " + input_of(d.numbers);
    const std::string path = program_path(d.program);
    const std::string plot = temporary("plot.svg");
    const std::vector<std::string> options = {"--trace", temporary("trace.csv"), "--plot", plot};
    const auto piped = test_support::run_on_pipe(path, input_of(d.numbers));
    expect_same_run(test_support::run_on_pipe(path, input_of(d.numbers), options), piped, what + " piped");
    // Checked before the runs below write to the same file again. The file exists either way, so
    // it is its emptiness that tells whether a picture was drawn.
    EXPECT_EQ(contents(plot).empty(), !d.method_reached) << what;

    // The options before the numbers, among them and after them, as arguments.
    const auto given = test_support::run_on_pipe(path, "", d.numbers);
    // For the three numbers of chordroot the options go in at 0, 1 and 3: in front, after the
    // first number and at the end.
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, d.numbers.size()}) {
      std::vector<std::string> arguments = d.numbers;
      arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(at), options.begin(), options.end());
      expect_same_run(test_support::run_on_pipe(path, "", arguments), given, what + " options at " + std::to_string(at));
    }
    // A trace on standard error leaves standard output as it is.
    std::vector<std::string> arguments = {"--trace", "-"};
    arguments.insert(arguments.end(), d.numbers.begin(), d.numbers.end());
    expect_same_run(test_support::run_on_pipe(path, "", arguments), given, what + " traced on standard error", false);
  }
}

// The whole output of the terminal is compared, control sequences included, so a single extra byte
// from the options fails it.
TEST(Dialogue, TheSameWithAndWithoutTheOptionsInATerminal) {
  const std::vector<std::pair<std::string, std::string>> sessions = {
      {"integral", "2\r0\r1\r0.001\r"},
      {"linsolve", "2\r4\r1\r2\r5\r 9\r12\r 0.01\r"},  // a key after the matrix and after the vector
      {"odetable", "0\r1\r1\r0.5\r0.25\r"},
      {"chordroot", "1.5\r3\r0.0001\r"},
  };
  for (const auto& [program, typed] : sessions) {
    std::optional<int> code_without, code_with;
    const std::string without = test_support::typed_session({program_path(program)}, typed, code_without);
    const std::string with = test_support::typed_session(
        {program_path(program), "--trace", temporary("trace.csv"), "--plot", temporary("plot.svg")}, typed, code_with);
    EXPECT_EQ(with, without) << program;
    EXPECT_EQ(code_with, code_without) << program;
    // Two runs that never exited would have equal, empty codes and pass the line above; this one
    // requires an exit with 0.
    EXPECT_EQ(code_with, std::optional<int>(0)) << program;
  }
}

TEST(Dialogue, TheHelpNamesTheOptionsInBothLanguages) {
  for (const std::string program : {"integral", "linsolve", "linsolve2", "odetable", "chordroot"}) {
    const auto english = test_support::run_on_pipe(program_path(program), "", {"--help"});
    // The text searched for starts with a line end and keeps the run of spaces, so the option must
    // stand on its own line with its description in the right column.
    EXPECT_NE(english.out.find("\n  --trace FILE      every step of the method to a CSV file"), std::string::npos) << english.out;
    EXPECT_NE(english.out.find("\n  --plot FILE.svg   a picture of the run"), std::string::npos) << english.out;
    const auto russian = test_support::run_on_pipe("/usr/bin/env", "", {"LC_ALL=ru_RU.UTF-8", program_path(program), "--help"});
    EXPECT_NE(russian.out.find("\n  --trace ФАЙЛ      каждый шаг метода"), std::string::npos) << russian.out;
    EXPECT_NE(russian.out.find("\n  --plot ФАЙЛ.svg   картинка счета"), std::string::npos) << russian.out;
  }
}

// Cut short -------------------------------------------------------------------------------------

TEST(Trace, CtrlCInALongRunKeepsEveryRowSoFar) {
  // 65536 Euler steps between rows, and the rows never reach a right bound of 1e30.
  const Dialogue d{"odetable", {"0", "1e30", "1", "0", "1e-6"}};
  const std::string trace = temporary("trace.csv");
  test_support::PtyProcess process({program_path(d.program), "--trace", trace});
  ASSERT_TRUE(process.read_until("Введите"));
  for (const auto& n : d.numbers) process.write(n + "\r");
  // A print step of 0 wraps to 65536 steps between rows, and 65536 * 1e-6 = 0.065536. The rows are
  // at X = 0, 0.065536 and 0.131072, so " X= 0.13" is the third, 131072 steps into the run.
  ASSERT_TRUE(process.read_until(" X= 0.13", 60s)) << process.output();
  // The character a terminal sends for Ctrl-C.
  process.write("\x03");
  ASSERT_EQ(process.wait_for_exit(60s), std::optional<int>(255));
  EXPECT_TRUE(process.output().ends_with("^C\r\n"));

  const std::string text = contents(trace);
  // Every line end less the header's gives the number of complete rows. How far the program got
  // depends on timing, so this count, taken from the trace, sets how many steps the replay below
  // is to make.
  const auto rows = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) - 1;
  EXPECT_GT(rows, 2u * 65536) << "the rows up to the third table row at least";
  expect_trace(text, odetable_header, first_odetable_steps(d.numbers, rows), "odetable stopped by Ctrl-C");
}

// A runtime error after many chunks of rows: a system whose iteration grows by a thousandth a
// sweep, until the range ends it with 205 after some 88 000 sweeps. Every sweep is in the trace.
TEST(Trace, ARuntimeErrorInALongRunKeepsEveryRowSoFar) {
  // With 1 on the diagonal and 1.002 and 1 off it, two sweeps multiply the unknowns by about
  // 1.002, one by about 1.001. After 88 000 sweeps that is a growth of about e to the 88th, or
  // some 1e38.
  const Numbers numbers = {"2", "1", "1.002", "1", "1", "1", "1", "1e-9"};
  const std::string trace = temporary("trace.csv");
  std::vector<std::string> arguments = {"--trace", trace};
  arguments.insert(arguments.end(), numbers.begin(), numbers.end());
  const auto run = test_support::run_on_pipe(program_path("linsolve"), "", arguments);
  EXPECT_EQ(run.exit_code, 205) << run.out;
  const std::string text = contents(trace);
  // Over a mebibyte of text, so the rows cannot all have been waiting in one small buffer when the
  // error came.
  EXPECT_GT(text.size(), 1u << 20) << "many chunks";
  expect_trace(text, "sweep,x1,x2", linsolve_steps(numbers), "linsolve stopped by 205");
}

// Files that cannot be written -------------------------------------------------------------------

TEST(Files, OneThatCannotBeOpenedStopsTheRunBeforeTheDialogue) {
  // The directory is never made, so opening a file in it fails for want of the path. The directory
  // used in the other cases exists but cannot be opened for writing as a file.
  const std::string missing = temporary("no-such-directory") + "/file";
  const std::string directory = testing::TempDir();
  const std::vector<std::vector<std::string>> cases = {
      {"--trace", missing}, {"--plot", missing + ".svg"}, {"--trace", directory}, {"--trace", "-", "--plot", directory},
  };
  // The file at fault is the last word of each case. In the fourth the trace on standard error
  // opens well and the picture alone stops the run. One input serves all three programs, as none
  // of it is read.
  for (const auto& options : cases) {
    for (const std::string program : {"integral", "linsolve", "chordroot"}) {
      const std::string what = program + " " + options[0] + " " + options.back();
      const auto run = test_support::run_on_pipe(program_path(program), "2\n0\n1\n0.001\n", options);
      EXPECT_EQ(run.exit_code, 2) << what;
      EXPECT_EQ(run.out, "") << what;
      EXPECT_EQ(run.err, program + ": the file could not be opened: " + options.back() + ": " +
                             (options.back() == missing || options.back() == missing + ".svg" ? "No such file or directory"
                                                                                              : "Is a directory") +
                             "\n")
          << what;
    }
  }
}

// /dev/full opens like any file and refuses every write with "No space left on device", so the
// failure comes after the dialogue has begun. Standard error is compared whole: a second report
// would fail the test, even for a run with thousands of rows. The exit code and the dialogue stay
// those of the plain run.
TEST(Files, AWriteThatFailsLaterIsReportedOnceAndTheRunGoesOn) {
  for (const TraceCase& c : trace_cases) {
    const std::string what = c.program + " " + input_of(c.numbers);
    const auto plain = test_support::run_on_pipe(program_path(c.program), input_of(c.numbers));
    const auto traced = test_support::run_on_pipe(program_path(c.program), input_of(c.numbers), {"--trace", "/dev/full"});
    expect_same_run(traced, plain, what, false);
    EXPECT_EQ(traced.err, c.program + ": the trace could not be written: /dev/full: No space left on device; rows written: 0, the rest is dropped\n")
        << what;
    const auto drawn = test_support::run_on_pipe(program_path(c.program), input_of(c.numbers), {"--plot", "/dev/full"});
    expect_same_run(drawn, plain, what, false);
    EXPECT_EQ(drawn.err, c.program + ": the picture could not be written: /dev/full: No space left on device\n") << what;
  }
}

TEST(Files, TheReportsAreInTheLanguageAndCharacterSetOfTheLocale) {
  // LANGUAGE is emptied because gettext would let it override the language of LC_ALL. The system's
  // own reason is expected in English inside the Russian report.
  const auto run = test_support::run_on_pipe("/usr/bin/env", "", {"LC_ALL=ru_RU.UTF-8", "LANGUAGE=", program_path("integral"),
                                                                    "--trace", "/dev/full", "2", "0", "1", "0.001"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "integral: трассу не удалось записать: /dev/full: No space left on device; записано строк: 0, дальше она не пишется\n");
}

// The picture --------------------------------------------------------------------------------------

std::vector<recording::Point> pairs(const svg_probe::Drawn& d) {
  std::vector<recording::Point> points;
  for (std::size_t i = 0; i + 1 < d.numbers.size(); i += 2) points.push_back({d.numbers[i], d.numbers[i + 1]});
  return points;
}

// The counts must agree first, then the points are compared in order. Closeness is judged by the
// panel for each axis, because coordinates read back from a picture are rounded to it and cannot
// be held to exact equality.
void expect_points(const svg_probe::ProbedPanel& panel, const std::vector<recording::Point>& drawn,
                   const std::vector<recording::Point>& expected, const std::string& what) {
  ASSERT_EQ(drawn.size(), expected.size()) << what;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_TRUE(panel.near_x(drawn[i].x, expected[i].x)) << what << " x of " << i << ": " << drawn[i].x << " for " << expected[i].x;
    EXPECT_TRUE(panel.near_y(drawn[i].y, expected[i].y)) << what << " y of " << i << ": " << drawn[i].y << " for " << expected[i].y;
  }
}

// Goes through Real before double, so a field means here exactly what it meant to the program.
double number(const std::string& field) { return real(field).to_double(); }

struct Recorded {
  std::vector<std::vector<std::string>> rows;  // the trace's, after the header
  svg_probe::Probe picture;
};

// One run writes both files, so the trace and the picture describe the same steps and each can be
// checked against the other. The numbers go in on the pipe.
Recorded record(const std::string& program, const Numbers& numbers, int exit_code) {
  const std::string trace = temporary(program + ".csv"), plot = temporary(program + ".svg");
  const auto run = test_support::run_on_pipe(program_path(program), input_of(numbers), {"--trace", trace, "--plot", plot});
  EXPECT_EQ(run.exit_code, exit_code) << program;
  EXPECT_EQ(run.err, "") << program;
  const std::string svg = contents(plot);
  Recorded recorded{csv(contents(trace)), svg_probe::probe(svg)};
  // Drops the header, so the first of `rows` is the first step.
  recorded.rows.erase(recorded.rows.begin());
  // The 8 characters skipped are height=" and stoi stops at the first character that is not part
  // of the number. The rendered image is held to this height.
  svg_probe::expect_rendered(recorded.picture, std::stoi(svg.substr(svg.find("height=\"") + 8)));
  return recorded;
}

TEST(Picture, IntegralDrawsTheEstimatesOfTheTrace) {
  // A small accuracy, to have several doublings to compare.
  const Recorded r = record("integral", {"2", "0", "1", "0.0000001"}, 0);
  std::vector<recording::Point> estimates;
  for (const auto& row : r.rows) estimates.push_back({number(row[0]), number(row[3])});
  ASSERT_EQ(r.picture.panels.size(), 2u);
  const auto& doubling = r.picture.panels[1];
  expect_points(doubling, pairs(doubling.only("estimates")), estimates, "estimates");
  // The nodes of the count written: that of the last row.
  EXPECT_EQ(pairs(r.picture.panels[0].only("nodes")).size(), 2 * std::stoul(r.rows.back()[0]) + 1);
}

// Every point is computed again from two neighbouring rows of the trace, so the picture is checked
// against the numbers and not against the program's own idea of the change.
TEST(Picture, LinsolveDrawsTheLargestChangeOfEachSweepOfTheTrace) {
  for (const std::string program : {"linsolve", "linsolve2"}) {
    const Recorded r = record(program, {"2", "1", "2", "3", "1", "1", "1", "0.1"}, 205);  // the sweeps until 205
    std::vector<recording::Point> changes;
    // Starts at the second row: the trace has no row before the first sweep to take a change from.
    for (std::size_t i = 1; i < r.rows.size(); ++i) {
      double largest = 0;
      for (std::size_t k = 1; k < r.rows[i].size(); ++k) largest = std::max(largest, std::abs(number(r.rows[i][k]) - number(r.rows[i - 1][k])));
      // A change of 0 has no place on a logarithmic axis and so no point in the picture.
      if (largest > 0) changes.push_back({number(r.rows[i][0]), largest});
    }
    // Makes sure there is a real curve to compare; a run that broke off after a few sweeps would
    // otherwise pass.
    ASSERT_GT(changes.size(), 50u);
    const auto& panel = r.picture.panels.at(0);
    expect_points(panel, pairs(panel.only("changes")), changes, program);
  }
}

TEST(Picture, OdetableDrawsEveryStepAndTheRowsOfTheTrace) {
  const Recorded r = record("odetable", {"0", "2", "1", "0.1", "0.01"}, 0);
  std::vector<recording::Point> steps, rows;
  for (const auto& row : r.rows) {
    steps.push_back({number(row[1]), number(row[2])});
    // The last field is 1 where a step is also a row of the table, so the marked rows are a subset
    // of the steps, at the same coordinates.
    if (row[3] == "1") rows.push_back(steps.back());
  }
  const auto& panel = r.picture.panels.at(0);
  expect_points(panel, pairs(panel.only("euler")), steps, "Euler steps");
  expect_points(panel, pairs(panel.only("rows")), rows, "rows");
}

TEST(Picture, ChordrootDrawsTheChordsOfTheTraceAndTheRoot) {
  const Recorded r = record("chordroot", {"1.5", "3", "0.0001"}, 0);
  std::vector<recording::Point> points;
  std::vector<double> ends;
  for (const auto& row : r.rows) {
    // The chord of a step crosses the x axis at c, so its point has y = 0, whatever f(c) is.
    points.push_back({number(row[3]), 0});
    // Fields 1 and 2 are a and b. Each step adds four numbers, a, f(a), b, f(b), which are the two
    // ends of its chord.
    for (const int k : {1, 2}) ends.insert(ends.end(), {number(row[k]), chordroot::f(number(row[k]))});
  }
  const auto& panel = r.picture.panels.at(0);
  expect_points(panel, pairs(panel.only("chord-points")), points, "chord points");
  expect_points(panel, pairs(panel.only("chords")), pairs({"", "", ends}), "chords");
  // The root is the c of the last row, drawn at its own f(c) and not at 0.
  expect_points(panel, pairs(panel.only("root")), {{number(r.rows.back()[3]), number(r.rows.back()[4])}}, "root");
}

// The legend of a run's picture lists what is drawn, no more: an accuracy of 0 has no line on the
// logarithmic axis and the panel says so; a refused interval has no chords. The steps per row
// are those the program counts, a wrapped count said so, and the right bound b is marked.
struct LegendCase {
  std::string program;
  Numbers numbers;
  std::size_t panel;
  std::vector<std::string> legend;
  std::vector<std::string> notes;  // the start of each of the panel's notes
};

// The legend must match in full and in order. Of each note just the start is fixed, but their
// number must agree, so an unexpected note fails the case.
TEST(Picture, SaysWhatTheRunDidAndListsOnlyWhatIsDrawn) {
  const std::vector<LegendCase> cases = {
      {"integral", {"2", "0", "1", "0.001"}, 1, {"estimates", "accuracy"}, {}},
      {"integral", {"2", "0", "1", "0"}, 1, {"estimates"}, {"accuracy 0 is not above 0"}},
      // Until a sweep changes nothing, a change of 0.
      {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "0"}, 0, {"changes"}, {"a change of 0", "eps 0 is not above 0"}},
      {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "-1"}, 0, {"changes"}, {"a change of 0", "eps -1 is not above 0"}},
      {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "0.01"}, 0, {"changes", "eps"}, {}},
      {"chordroot", {"1.5", "3", "0.0001"}, 0, {"curve", "chords", "chord-points", "root"}, {}},
      {"chordroot", {"0", "1", "0.1"}, 0, {"curve"}, {}},  // refused: no chord
      {"odetable", {"0", "1", "1", "0.5", "0.25"}, 0, {"euler", "rows", "right-bound"}, {}},
  };
  for (const LegendCase& c : cases) {
    const std::string what = c.program + " " + input_of(c.numbers);
    const std::string plot = temporary("plot.svg");
    test_support::run_on_pipe(program_path(c.program), input_of(c.numbers), {"--plot", plot});
    // Just the elements, legend and notes are read here, so the picture is not rendered.
    const auto probed = svg_probe::probe(contents(plot), svg_probe::Rendering::skipped);
    ASSERT_TRUE(probed.ok) << what << probed.output;
    const auto& panel = probed.panels.at(c.panel);
    EXPECT_EQ(panel.legend, c.legend) << what;
    ASSERT_EQ(panel.notes.size(), c.notes.size()) << what;
    for (std::size_t i = 0; i < c.notes.size(); ++i) EXPECT_TRUE(panel.notes[i].starts_with(c.notes[i])) << what << ": " << panel.notes[i];
  }
  // The count is the quotient modulo 65536, with 0 standing for a full round of 65536. So 32768.5
  // / 0.5 = 65537 leaves 1, and a print step of 0 gives 65536. 20000 / 0.5 = 40000 fits in 16 bits
  // unsigned, and the closing tag right after the number proves that no wrap is mentioned.
  const std::vector<std::pair<Numbers, std::string>> counts = {
      {{"0", "1", "1", "0.2", "0.1"}, "; steps per row: 2</text>"},
      {{"0", "1", "1", "32768.5", "0.5"}, "; steps per row: 1 (print step / step = 65537, wrapped in 16 bits)</text>"},
      {{"0", "1", "1", "0", "0.5"}, "; steps per row: 65536 (print step / step = 0, wrapped in 16 bits)</text>"},
      {{"0", "1", "1", "20000", "0.5"}, "; steps per row: 40000</text>"},
  };
  for (const auto& [numbers, said] : counts) {
    const std::string plot = temporary("odetable.svg");
    test_support::run_on_pipe(program_path("odetable"), input_of(numbers), {"--plot", plot});
    const std::string svg = contents(plot);
    EXPECT_NE(svg.find(said), std::string::npos) << input_of(numbers) << svg.substr(0, 900);
    const auto probed = svg_probe::probe(svg, svg_probe::Rendering::skipped);
    ASSERT_TRUE(probed.ok) << probed.output;
    // The right bound is the second number typed, 1 in all these runs, and must be marked there
    // even when the first print step goes far past it.
    EXPECT_TRUE(probed.panels.at(0).near_x(probed.panels.at(0).only("right-bound").numbers.at(0), 1)) << input_of(numbers);
  }
}

// The picture's words are the help's: Russian under a Russian locale of messages, else English.
TEST(Picture, TheWordsFollowTheLanguageOfTheHelp) {
  const std::vector<std::tuple<std::string, Numbers, std::string, std::string>> cases = {
      {"integral", {"2", "0", "1", "0.001"}, "Simpson's rule with step doubling", "Формула Симпсона с удвоением числа шагов"},
      {"linsolve2", {"2", "4", "1", "2", "5", "9", "12", "0.01"}, "Simple iteration (Jacobi)", "Простая итерация (Якоби)"},
      {"odetable", {"0", "1", "1", "0.5", "0.25"}, "Euler's method", "Метод Эйлера"},
      {"chordroot", {"1.5", "3", "0.0001"}, "The method of chords", "Метод хорд"},
  };
  for (const auto& [program, numbers, english, russian] : cases) {
    for (const bool in_russian : {false, true}) {
      const std::string plot = temporary(program + ".svg");
      // env -i starts the program with an empty environment, so LANG alone decides the language
      // and nothing set for the test run itself can override it.
      test_support::run_on_pipe("/usr/bin/env", input_of(numbers),
                                {"-i", in_russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8", program_path(program), "--plot", plot});
      const std::string svg = contents(plot);
      const std::string title = "<text class=\"title\"";
      const std::size_t at = svg.find(title);
      ASSERT_NE(at, std::string::npos) << program;
      // From the title's tag to the end of its line, so the words have to be in the title and not
      // somewhere else in the picture.
      const std::string line = svg.substr(at, svg.find('\n', at) - at);
      EXPECT_NE(line.find(in_russian ? russian : english), std::string::npos) << program << ": " << line;
      // No English word in the Russian picture's texts beyond the formulas' letters.
      if (in_russian) {
        EXPECT_EQ(svg.find(" the "), std::string::npos) << program;
      }
    }
  }
}

}  // namespace
