// Pasting into a terminal. The programs ask the terminal to mark pasted text (bracketed paste);
// a marked paste is read only as typed lines, never by a key wait, so the run is the run of the
// same text on a pipe: the same trace (every number read the same way), the same result, the
// same exit code. Keys typed by hand, and a terminal that marks nothing, keep their behaviour: a
// key wait takes one typed character.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pipe_run.h"
#include "tests/pty_process.h"
#include "tests/test_files.h"

namespace {

using test_support::contents;
using test_support::temporary;
using namespace std::chrono_literals;

using test_support::program_path;
using test_support::PtyProcess;

constexpr std::string_view paste_start = "\x1b[200~";
constexpr std::string_view paste_end = "\x1b[201~";

std::string pasted(std::string_view text) { return std::string(paste_start) + std::string(text) + std::string(paste_end); }

// What is written to the terminal once its output holds `ready`.
struct Step {
  std::string ready;
  std::string bytes;
};

struct PasteCase {
  std::string name;
  std::string program;
  std::vector<Step> steps;  // then a key for the final wait
  std::string piped;        // the same text on a pipe
};

const std::string linsolve_order = "Введите размерность матрицы A[n,n]";
const std::string matrix_done = "Ввод матрицы A закончен";
const std::string vector_done = "Ввод матрицы B закончен";

// A long row: order 30, 2 on the diagonal and 0.01 elsewhere, 150 characters a row.
std::string long_system(const std::string& line_end) {
  std::string text = "30" + line_end;
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 30; ++j) text += std::string(j > 0 ? " " : "") + (i == j ? "2.00" : "0.01");
    text += line_end;
  }
  for (int i = 0; i < 30; ++i) text += std::string(i > 0 ? " " : "") + std::to_string(i + 1);
  return text + line_end + "1e-6" + line_end;
}

const std::vector<PasteCase> paste_cases = {
    // The whole dialogue at the first prompt: no key wait takes the minus of -9 or the 1 of 1e-6.
    {"linsolve, all at once", "linsolve", {{linsolve_order, pasted("2\r4 1\r2 5\r-9 12\r1e-6\r")}},
     "2\n4 1\n2 5\n-9 12\n1e-6\n"},
    {"linsolve2, LF line ends", "linsolve2", {{linsolve_order, pasted("2\n10 -9\n1 5\n-9 12\n1e-6\n")}},
     "2\n10 -9\n1 5\n-9 12\n1e-6\n"},
    // In pieces: a paste during a key wait ends it and is read as the next lines.
    {"linsolve, in pieces", "linsolve",
     {{linsolve_order, pasted("2\r4 1\r2 5\r")}, {matrix_done, pasted("-9 12\r")}, {vector_done, pasted("1e-6\r")}},
     "2\n4 1\n2 5\n-9 12\n1e-6\n"},
    // Lines longer than the 126 characters a typed line holds, CR LF line ends.
    {"linsolve2, long lines", "linsolve2", {{linsolve_order, pasted(long_system("\r\n"))}}, long_system("\n")},
    {"integral, CR LF", "integral", {{"Введите число шагов:", pasted("2\r\n0\r\n1\r\n1e-6\r\n")}}, "2\n0\n1\n1e-6\n"},
    {"chordroot, one line at a time", "chordroot",
     {{"интервала : ", pasted("-4\r")}, {"правую", pasted("-3\r")}, {"точность", pasted("0.0001\r")}},
     "-4\n-3\n0.0001\n"},
};

// The last line a run writes on a pipe.
std::string last_line(const std::string& out) {
  const std::string text = out.substr(0, out.size() - 1);
  return text.substr(text.rfind('\n') + 1);
}

TEST(Paste, IsReadAsTypedLinesAndTheRunIsThePipeRun) {
  for (const PasteCase& c : paste_cases) {
    const std::string piped_trace = temporary("piped.csv"), pasted_trace = temporary("pasted.csv");
    const auto piped = test_support::run_on_pipe(program_path(c.program), c.piped, {"--trace", piped_trace});

    PtyProcess terminal({program_path(c.program), "--trace", pasted_trace});
    for (const Step& step : c.steps) {
      ASSERT_TRUE(terminal.read_until(step.ready)) << c.name << ": " << terminal.output();
      terminal.write(step.bytes);
    }
    // The result's last line is on the screen, then a key ends the final wait.
    ASSERT_TRUE(terminal.read_until(last_line(piped.out) + "\r\n", 30s)) << c.name << ": " << terminal.output();
    terminal.write("q");
    EXPECT_EQ(terminal.wait_for_exit(30s), std::optional<int>(piped.exit_code)) << c.name;
    EXPECT_EQ(contents(pasted_trace), contents(piped_trace)) << c.name;
    EXPECT_NE(contents(piped_trace).find('\n'), std::string::npos) << c.name << ": the trace has its rows";
    EXPECT_TRUE(test_support::same_modes(terminal.modes(), terminal.initial_modes())) << c.name;
  }
}

// Typed by hand, ahead of the key wait: the wait takes its one character, as it always has; the
// same bytes pasted are all read as numbers.
TEST(Paste, KeysTypedByHandAreStillTakenByAKeyWait) {
  for (const bool marked : {false, true}) {
    const std::string b = marked ? "-9 12" : "9 12";  // typed: the wait takes the minus
    const auto piped = test_support::run_on_pipe(program_path("linsolve"), "2\n4 1\n2 5\n" + b + "\n0.01\n");
    PtyProcess terminal({program_path("linsolve")});
    ASSERT_TRUE(terminal.read_until(linsolve_order));
    terminal.write("2\r4 1\r2 5\r");
    ASSERT_TRUE(terminal.read_until(matrix_done));
    const std::string typed = "-9 12\r";
    terminal.write(marked ? pasted(typed) : typed);
    ASSERT_TRUE(terminal.read_until(vector_done)) << terminal.output();
    terminal.write(" 0.01\r");  // the blank for the key wait
    ASSERT_TRUE(terminal.read_until(last_line(piped.out) + "\r\n", 30s)) << marked << ": " << terminal.output();
    terminal.write("q");
    EXPECT_EQ(terminal.wait_for_exit(30s), std::optional<int>(0));
  }
}

// The request for the marks comes first and is withdrawn at the end, only when the keys come from
// the terminal: not for numbers given as arguments, nor on a pipe.
TEST(Paste, TheMarksAreAskedForOnlyWhenTheTerminalIsTyped) {
  PtyProcess typed({program_path("chordroot")});
  ASSERT_TRUE(typed.read_until("интервала : "));
  typed.write("1\r2\r0.1\rq");
  EXPECT_EQ(typed.wait_for_exit(30s), std::optional<int>(0));
  const std::string& raw = typed.raw_output();
  EXPECT_TRUE(raw.starts_with(PtyProcess::paste_marks_on)) << raw;
  EXPECT_TRUE(raw.ends_with(PtyProcess::paste_marks_off)) << raw;

  PtyProcess given({program_path("chordroot"), "1", "2", "0.1"});
  EXPECT_EQ(given.wait_for_exit(30s), std::optional<int>(0));
  EXPECT_EQ(given.raw_output().find("\x1b[?2004"), std::string::npos) << given.raw_output();
  const auto piped = test_support::run_on_pipe(program_path("chordroot"), "1\n2\n0.1\n");
  EXPECT_EQ(piped.out.find("\x1b[?2004"), std::string::npos);
}

}  // namespace
