// Faults around the programs as built: a closed or broken output, the end of input at every
// prompt, a 100 MB line, signals in a terminal, bytes that are not text; and what fuzzing found.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "console/key_decoder.h"
#include "tests/pipe_run.h"
#include "tests/pty_process.h"

namespace {

using namespace std::chrono_literals;

using test_support::program_path;

// A shell command line run on a pipe, "$0" in it the program; the input is the shell's, and so
// the program's.
test_support::PipeRun shell(const std::string& command, const std::string& program, const std::string& input) {
  return test_support::run_on_pipe("/bin/sh", input, {"-c", command, program_path(program)}, 120s);
}

// The report's location moves with the build: written as HHHH:LLLL.
std::string without_location(std::string out) {
  const std::string report = "Runtime error ";
  for (std::size_t at = out.find(report); at != std::string::npos; at = out.find(report, at + 1)) {
    if (out.size() >= at + report.size() + 7 + 9) out.replace(at + report.size() + 7, 9, "HHHH:LLLL");
  }
  return out;
}

const std::string report_106 = "Runtime error 106 at HHHH:LLLL.\n";

// Input that runs each program through to its end.
struct WholeRun {
  const char* program;
  const char* input;
};
const std::vector<WholeRun> whole_runs = {{"integral", "2\n0\n1\n0.001\n"},
                                          {"linsolve", "2\n4 1\n2 5\n9 12\n0.01\n"},
                                          {"linsolve2", "2\n4 1\n2 5\n9 12\n0.01\n"},
                                          {"odetable", "0\n1\n1\n0.2\n0.1\n"},
                                          {"chordroot", "1\n1.5\n0.0001\n"}};

TEST(ClosedOutput, EveryProgramEndsAtOnceWith74) {
  for (const WholeRun& run : whole_runs) {
    const auto closed = shell("\"$0\" >&-; echo \"exit=$?\"", run.program, run.input);
    ASSERT_FALSE(closed.timed_out) << run.program;
    EXPECT_EQ(closed.out, "exit=74\n") << run.program;
  }
}

TEST(ClosedOutput, ABrokenPipeEndsAnEndlessTableWith74) {
  // A table of 10^7 rows into `head -n 1`: once head has gone, the next write fails.
  const auto run = shell("{ \"$0\"; echo \"exit=$?\" >&2; } | head -n 1", "odetable", "0\n1e6\n1\n0.1\n0.1\n");
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.out, "Введите левую границу интервала интегрирования\n");
  EXPECT_EQ(run.err, "odetable: cannot write the output: Broken pipe\nexit=74\n");
}

// The input given before the end, and everything written up to the report that follows.
struct EndAtPrompt {
  const char* program;
  std::string input;
  std::string written;
};

const std::string integral_prompts[] = {"Введите число шагов:\n", "Введите нижний предел:\n",
                                        "Введите верхний предел:\n", "Введите точность вычисления:\n"};
const std::string odetable_prompts[] = {
    "Введите левую границу интервала интегрирования\n", "Введите правую границу интервала интегрирования\n",
    "Введите начальное условие\n", "Введите шаг печати\n", "Введите шаг интегрирования\n"};
const std::string chordroot_prompts[] = {"Введите левую границу интервала : ", "Введите правую границу интервала : ",
                                         "Введите точность вычислений : "};
const std::string matrix_a = "Введите построчно элементы матрицы A\n";
const std::string matrix_b =
    "Ввод матрицы A закончен, нажмите любую клавишу\nВведите одной строкой элементы матрицы B\n";
const std::string b_done = "Ввод матрицы B закончен, нажмите любую клавишу\n";

std::vector<EndAtPrompt> ends_at_prompts() {
  std::vector<EndAtPrompt> cases;
  const std::string integral_answers[] = {"2\n", "0\n", "1\n"};
  std::string input, written;
  for (int k = 0; k < 4; ++k) {
    written += integral_prompts[k];
    cases.push_back({"integral", input, written});
    if (k < 3) input += integral_answers[k];
  }
  const std::string odetable_answers[] = {"0\n", "1\n", "1\n", "0.2\n"};
  input.clear(), written.clear();
  for (int k = 0; k < 5; ++k) {
    written += odetable_prompts[k];
    cases.push_back({"odetable", input, written});
    if (k < 4) input += odetable_answers[k];
  }
  const std::string chordroot_answers[] = {"1\n", "1.5\n"};
  input.clear(), written.clear();
  for (int k = 0; k < 3; ++k) {
    written += chordroot_prompts[k];
    cases.push_back({"chordroot", input, written});
    if (k < 2) input += chordroot_answers[k];
  }
  // The order, an element of A (before any and midway), of B (likewise), the accuracy.
  const std::string linsolve_order = "Введите размерность матрицы A[n,n] : ";
  const std::string linsolve2_order = "Введите размерность матрицы A[n,n]\n";
  for (const auto& [program, order, accuracy] :
       {std::tuple{"linsolve", linsolve_order, std::string("Введите точность вечислений : ")},
        std::tuple{"linsolve2", linsolve2_order, std::string("Введите точность вечислений: \n")}}) {
    cases.push_back({program, "", order});
    cases.push_back({program, "2\n", order + matrix_a});
    cases.push_back({program, "2\n4 1\n2", order + matrix_a});
    cases.push_back({program, "2\n4 1\n2 5\n", order + matrix_a + matrix_b});
    cases.push_back({program, "2\n4 1\n2 5\n9", order + matrix_a + matrix_b});
    cases.push_back({program, "2\n4 1\n2 5\n9 12\n", order + matrix_a + matrix_b + b_done + accuracy});
  }
  return cases;
}

TEST(EndOfInput, AtEveryPromptOfEveryProgramStopsWith106) {
  for (const EndAtPrompt& c : ends_at_prompts()) {
    const auto run = test_support::run_on_pipe(program_path(c.program), c.input, {}, 60s);
    EXPECT_EQ(run.exit_code, 106) << c.program << " after \"" << c.input << "\"";
    EXPECT_EQ(without_location(run.out), c.written + report_106) << c.program << " after \"" << c.input << "\"";
  }
}

// The largest peak size of the children waited for so far, in kB.
long children_peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' own memory comes on top; a line kept in memory would still be far above this.
constexpr long peak_limit_kb = 80 << 10;
#else
constexpr long peak_limit_kb = 16 << 10;
#endif

TEST(HugeLine, OneHundredMegabytesWithoutALineEndStop106InBoundedMemory) {
  // Made by head and tr on the way, so that no process holds the line: the peak counts the
  // shell (forked from this test), head, tr and the program.
  struct HugeLine {
    const char* program;
    const char* line;     // the shell's words that write the line
    std::string written;  // up to the report
  };
  const std::vector<HugeLine> cases = {
      // One number too long, at a read_int and at a read_real.
      {"integral", "head -c 100000000 /dev/zero | tr '\\0' 1", integral_prompts[0]},
      {"odetable", "head -c 100000000 /dev/zero | tr '\\0' 7", odetable_prompts[0]},
      // Blanks before a number that never comes.
      {"odetable", "head -c 100000000 /dev/zero | tr '\\0' ' '", odetable_prompts[0]},
      // A number, then 100 MB for skip_line to discard, then the end at the next prompt.
      {"chordroot", "{ printf '1 '; head -c 100000000 /dev/zero | tr '\\0' x; }",
       chordroot_prompts[0] + chordroot_prompts[1]},
  };
  for (const HugeLine& c : cases) {
    const auto huge = shell(std::string(c.line) + " | \"$0\"; echo \"exit=$?\"", c.program, "");
    ASSERT_FALSE(huge.timed_out) << c.program;
    EXPECT_EQ(without_location(huge.out), c.written + report_106 + "exit=106\n") << c.program;
  }
  EXPECT_LT(children_peak_kb(), peak_limit_kb) << "kB at the peak";
}

// A program in a pseudo-terminal brought to a state, then sent a signal: it ends as the signal
// asks, and the terminal's modes are those it had before.
struct SignalledState {
  const char* name;
  const char* program;
  std::vector<std::string> typed;  // each typed once the output holds `ready` of the step
  std::vector<std::string> ready;
};

const std::vector<SignalledState> signalled_states = {
    {"while a number is typed", "integral", {"12"}, {"Введите число шагов:\r\n", "Введите число шагов:\r\n12"}},
    {"during a key wait", "linsolve", {"1\r", "4\r"},
     {"A[n,n] : ", "элементы матрицы A\r\n", "нажмите любую клавишу\r\n"}},
    {"during the final key poll", "integral", {"2\r", "0\r", "1\r", "0.001\r"},
     {"шагов:\r\n", "нижний предел:\r\n", "верхний предел:\r\n", "точность вычисления:\r\n", "равен ="}},
    // 65536 Euler steps between rows, and the rows never reach a right bound of 1e30.
    {"during a long computation", "odetable", {"0\r", "1e30\r", "1\r", "0\r", "1e-6\r"},
     {"левую границу интервала интегрирования\r\n", "правую границу интервала интегрирования\r\n", "условие\r\n",
      "печати\r\n", "шаг интегрирования\r\n", " X= 0.13"}},
};

TEST(Signals, EndTheRunOnAWholeLineAndRestoreTheTerminalInEveryState) {
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  const rlimit no_core{0, core.rlim_max};  // SIGQUIT's death leaves no core file behind
  setrlimit(RLIMIT_CORE, &no_core);
  for (const SignalledState& state : signalled_states) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      const std::string what = std::string(state.program) + " " + state.name + ", signal " + std::to_string(signal_number);
      test_support::PtyProcess process({program_path(state.program)});
      ASSERT_TRUE(process.started()) << what;
      for (std::size_t step = 0; step < state.ready.size(); ++step) {
        ASSERT_TRUE(process.read_until(state.ready[step])) << what << ": " << process.output();
        if (step < state.typed.size()) process.write(state.typed[step]);
      }
      process.read_for(100ms);  // well inside the wait or the computation
      kill(process.pid(), signal_number);
      const auto code = process.wait_for_exit(60s);
      ASSERT_TRUE(code.has_value()) << what;
      EXPECT_EQ(*code, signal_number == SIGINT ? 255 : 128 + signal_number) << what;
      // The text so far, then "^C" for Ctrl-C, and a line end: what the shell writes next
      // starts a line of its own.
      const std::string& out = process.output();
      if (signal_number == SIGINT) {
        EXPECT_EQ(out.substr(out.size() - std::min<std::size_t>(out.size(), 4)), "^C\r\n") << what;
      } else {
        EXPECT_TRUE(out.ends_with("\r\n")) << what << ": " << out.substr(out.size() - std::min<std::size_t>(out.size(), 20));
        EXPECT_NE(out.find(state.ready.back()), std::string::npos) << what;
      }
      EXPECT_TRUE(test_support::same_modes(process.modes(), process.initial_modes())) << what;
      // The terminal is no longer asked to mark pastes.
      const std::string& raw = process.raw_output();
      EXPECT_GT(raw.rfind(test_support::PtyProcess::paste_marks_off), raw.rfind(test_support::PtyProcess::paste_marks_on))
          << what;
    }
  }
  setrlimit(RLIMIT_CORE, &core);
}

TEST(NonTextBytes, AreRefusedByTheLineEditorAndNeverEchoed) {
  // NUL, other control bytes, bytes that are no UTF-8, a C1 control, a colour sequence and an
  // arrow key, typed between the digits of the step count.
  test_support::PtyProcess process({program_path("integral")});
  ASSERT_TRUE(process.read_until("Введите число шагов:\r\n"));
  process.write(std::string("1\x00\x01\x07\xff\xfe\xc3", 7) + "\x1b[31m\xc2\x9b\x1b[A" "9\x7f" "2\r");
  ASSERT_TRUE(process.read_until("Введите нижний предел:\r\n")) << process.output();
  const std::string& out = process.output();
  const std::size_t typed = out.find("Введите число шагов:\r\n") + std::string("Введите число шагов:\r\n").size();
  // The 9 was taken back by Backspace on the line and on the screen: erased at its column.
  EXPECT_EQ(out.substr(typed, out.find("Введите нижний") - typed), "19\x1b[2G\x1b[J" "2\r\n");
  for (const char* answer : {"0\r", "1\r", "0.001\r"}) process.write(answer);
  ASSERT_TRUE(process.read_until("равен =")) << process.output();
  process.write(" ");
  EXPECT_EQ(process.wait_for_exit(), 0);  // 12 steps were read
}

TEST(NonTextBytes, OnAPipeStopWith106AndNothingIsEchoed) {
  const std::vector<std::string> inputs = {
      std::string("1\x00" "2\n", 4), "\xff\xfe\n", "\xc3\x28\n", "\x1b[31m5\n", "12\x07\n", "\xc2\x9b" "1\n",
      "\xd0\x96\n",  // a Cyrillic letter is text, but no number
  };
  for (const std::string& input : inputs) {
    const auto run = test_support::run_on_pipe(program_path("integral"), input, {}, 60s);
    EXPECT_EQ(run.exit_code, 106);
    EXPECT_EQ(without_location(run.out), integral_prompts[0] + report_106);
  }
}

// Found by fuzz/line_editor: a long run of digits in an escape sequence overflowed the key number.
TEST(FuzzingFindings, AnEscapeSequenceWithAHugeNumberIsOneIgnoredKey) {
  class Bytes : public rt::ByteSource {
   public:
    explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
    int next_byte(int) override { return next_ < bytes_.size() ? static_cast<unsigned char>(bytes_[next_++]) : end_of_input; }
    void unread(unsigned char) override { --next_; }

   private:
    std::string bytes_;
    std::size_t next_ = 0;
  };
  Bytes bytes("\x1b[99999999999999~\x1b[2147483648;5A7");
  EXPECT_EQ(rt::read_key_from(bytes, true).kind, rt::Key::Kind::ignored);
  EXPECT_EQ(rt::read_key_from(bytes, true).kind, rt::Key::Kind::special);  // an arrow, whatever its parameters
  const rt::Key seven = rt::read_key_from(bytes, true);
  EXPECT_EQ(seven.kind, rt::Key::Kind::character);
  EXPECT_EQ(seven.text, "7");
}

}  // namespace
