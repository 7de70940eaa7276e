// The console on a terminal, driven byte by byte in a pseudo-terminal through the probe program
// (console_probe.cpp): our own echo and editing, whole keys, key waits, Ctrl-C and the signals,
// the terminal's modes put back on every way out.

#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/error_report.h"
#include "tests/pty_process.h"

namespace {

using namespace std::string_literals;

using test_support::PtyProcess;

struct Probe : PtyProcess {
  explicit Probe(const std::string& script) : PtyProcess({CONSOLE_PROBE, "script:" + script}) {}

  // Types bytes once the program has written `ready`.
  void type_after(const std::string& ready, const std::string& bytes) {
    ASSERT_TRUE(read_until(ready)) << output();
    write(bytes);
  }
  void expect_end(int code) {
    EXPECT_EQ(wait_for_exit(), code) << output();
    EXPECT_TRUE(test_support::same_modes(modes(), initial_modes()));
  }
};

TEST(TerminalConsole, EchoesAndEditsTheTypedLine) {
  Probe probe("clear;text=N: ;int;skip;text=M: ;int");
  // Backspace as DEL and as ^H, a multibyte character kept whole and erased whole; an invalid
  // byte, NUL, Ctrl-D and an arrow never echoed; then Esc clears the line.
  probe.type_after("N: ", "12\x7f" "3\xd0\x96\b\xff\x00\x04\x1b[A 9\x1b"s);
  probe.type_after(" 9\x1b[4G\x1b[J", "45\r");
  probe.type_after("M: ", "-7\n");
  probe.expect_end(0);
  EXPECT_EQ(probe.output(),
            "\x1b[H\x1b[2J"
            "N: 12\x1b[5G\x1b[J" "3\xd0\x96\x1b[6G\x1b[J 9\x1b[4G\x1b[J" "45\r\nint=45\r\n"
            "M: -7\r\nint=-7\r\n");
}

// An empty line at the keyboard is passed over: the number is still waited for, no error.
TEST(TerminalConsole, AnEmptyLineWaitsForTheNumber) {
  Probe probe("text=N: ;int");
  probe.type_after("N: ", "\r");
  probe.type_after("\r\n", "\r  \r");
  probe.read_for(std::chrono::milliseconds(100));
  EXPECT_EQ(probe.output().find("Runtime error"), std::string::npos) << probe.output();
  probe.write("7\r");
  probe.expect_end(0);
  EXPECT_EQ(probe.output(), "N: \r\n\r\n  \r\n7\r\nint=7\r\n");
}

TEST(TerminalConsole, RefusesCharactersBeyond126) {
  // 126 characters fill the line; the 127th ("7") is refused, the line stays as it was.
  Probe probe("text=>;int;int");
  const std::string line = "5" + std::string(125, ' ');
  probe.type_after(">", line + "7\r");
  probe.type_after("int=5", "8\r");
  probe.expect_end(0);
  EXPECT_EQ(probe.output(), ">" + line + "\r\nint=5\r\n8\r\nint=8\r\n");
}

TEST(TerminalConsole, ReadKeyTakesAWholeKey) {
  // Arrows and function keys give 0 and the scan code; the sequence never reaches the number.
  Probe probe("text=ready;line;key;key;key;key;key;int");
  probe.type_after("ready", "\x1b[A");
  probe.type_after("key=0,72", "\x1b[24~");
  probe.type_after("key=0,134", "\x1bOP");
  probe.type_after("key=0,59", "\x1b");  // a lone Esc: the pause tells it from a sequence
  probe.type_after("key=27", "\xd0\x96");
  probe.type_after("key=1046", "5\r");
  probe.expect_end(0);
  EXPECT_EQ(probe.output(), "ready\r\nkey=0,72\r\nkey=0,134\r\nkey=0,59\r\nkey=27\r\nkey=1046\r\n5\r\nint=5\r\n");
}

TEST(TerminalConsole, KeyPressedLeavesTheKeyUnread) {
  // Without a key it says so (after a short sleep); with one it leaves it for read_key.
  Probe probe("pressed;wait;key;pressed");
  probe.type_after("pressed=0", "x");
  probe.expect_end(0);
  EXPECT_EQ(probe.output(), "pressed=0\r\nkey=120\r\npressed=0\r\n");
}

TEST(TerminalConsole, TheKeyThatEndsTheFinalWaitStaysForTheShell) {
  PtyProcess shell({"/bin/sh", "-c", "\"$0\" 'script:text=go;line;wait'; read -r after; echo \"after=$after\"", CONSOLE_PROBE});
  ASSERT_TRUE(shell.read_until("go")) << shell.output();
  shell.write("k\n");
  EXPECT_EQ(shell.wait_for_exit(), 0);
  EXPECT_NE(shell.output().find("after=k"), std::string::npos) << shell.output();
  EXPECT_TRUE(test_support::same_modes(shell.modes(), shell.initial_modes()));
}

// The processor time a process has used, in clock ticks.
long processor_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));  // after the command's name
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 13 && fields >> field; ++i) {
  }
  fields >> user >> system;
  return user + system;
}

TEST(TerminalConsole, CtrlCEndsTheRunWith255) {
  // While a number is typed: the digits stay, then "^C".
  Probe typing("text=N: ;int");
  typing.type_after("N: ", "12");
  typing.type_after("12", "\x03");
  typing.expect_end(255);
  EXPECT_EQ(typing.output(), "N: 12^C\r\n");

  // During a computation (once it has used some processor time): the text not yet flushed
  // goes out first.
  Probe computing("text=ready;line;pressed;text=computing;spin");
  ASSERT_TRUE(computing.read_until("ready"));
  for (int waited = 0; waited < 1000 && processor_ticks(computing.pid()) < 5; ++waited) usleep(10000);
  computing.write("\x03");
  computing.expect_end(255);
  EXPECT_EQ(computing.output(), "ready\r\npressed=0\r\ncomputing^C\r\n");

  // Sent from outside during a key wait.
  Probe waiting("text=press a key;key");
  ASSERT_TRUE(waiting.read_until("key"));
  kill(waiting.pid(), SIGINT);
  waiting.expect_end(255);
  EXPECT_EQ(waiting.output(), "press a key^C\r\n");
}

TEST(TerminalConsole, TerminatingSignalsRestoreTheModesAndKill) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    Probe probe("text=N: ;int");
    ASSERT_TRUE(probe.read_until("N: "));
    kill(probe.pid(), signal_number);
    probe.expect_end(128 + signal_number);
  }
}

// The state letter of a process ('T' once it is stopped), after waiting up to a few seconds for
// `wanted`.
char process_state(pid_t pid, char wanted) {
  char state = '?';
  for (int waited = 0; waited < 500; ++waited) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    state = line.size() > line.rfind(')') + 2 ? line[line.rfind(')') + 2] : '?';
    if (state == wanted) break;
    usleep(10000);
  }
  return state;
}

// A stop sent from outside, or Ctrl-Z typed at the prompt, gives the terminal back; a continue
// takes it again and writes the typed line anew.
TEST(TerminalConsole, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
  for (const bool typed : {false, true}) {
    const char* const way = typed ? "Ctrl-Z typed" : "SIGTSTP sent";
    // A shell with job control runs the program as its foreground job, reads a line while the job
    // is stopped, then brings it back with fg (a stop is discarded without a shell to come back to).
    PtyProcess shell({"/bin/sh", "-c", "set -m; \"$0\" 'script:text=N: ;int'; read -r go; fg", CONSOLE_PROBE});
    ASSERT_TRUE(shell.read_until("N: ")) << shell.output();
    shell.write("12");
    ASSERT_TRUE(shell.read_until("N: 12")) << shell.output();
    std::ifstream children("/proc/" + std::to_string(shell.pid()) + "/task/" + std::to_string(shell.pid()) + "/children");
    pid_t program = 0;
    ASSERT_TRUE(children >> program);
    if (typed) {
      shell.write("\x1a");
    } else {
      kill(program, SIGTSTP);
    }
    ASSERT_EQ(process_state(program, 'T'), 'T') << way;
    // Stopped: the modes the program found, and the terminal's own echo for the shell's line.
    EXPECT_TRUE(test_support::same_modes(shell.modes(), shell.initial_modes())) << way;
    shell.write("go\n");
    ASSERT_TRUE(shell.read_until("go\r\n")) << way << ": " << shell.output();

    // Continued: the text before the typed line and the line again, then raw mode and our echo alone.
    ASSERT_TRUE(shell.read_until("\r\x1b[KN: 12")) << way << ": " << shell.output();
    EXPECT_EQ(shell.modes().c_lflag & (ICANON | ECHO), 0u) << way;
    shell.write("3\r");
    EXPECT_EQ(shell.wait_for_exit(), 0) << way << ": " << shell.output();
    EXPECT_TRUE(shell.output().starts_with("N: 12")) << way << ": " << shell.output();
    EXPECT_TRUE(shell.output().ends_with("\r\x1b[KN: 123\r\nint=123\r\n")) << way << ": " << shell.output();
    EXPECT_TRUE(test_support::same_modes(shell.modes(), shell.initial_modes())) << way;
  }
}

TEST(TerminalConsole, AStopThatTheSystemDiscardsLeavesTheModesAsTheyWere) {
  // Started on its own terminal, the program is a process group that no shell would continue:
  // the system discards its stop, and the program goes on in raw mode with its own echo alone.
  Probe probe("text=N: ;int");
  probe.type_after("N: ", "12");
  ASSERT_TRUE(probe.read_until("N: 12"));
  kill(probe.pid(), SIGTSTP);
  usleep(200000);
  EXPECT_EQ(process_state(probe.pid(), 'S'), 'S');
  probe.write("3\r");
  probe.expect_end(0);
  EXPECT_EQ(probe.output(), "N: 123\r\nint=123\r\n");
}

TEST(TerminalConsole, ReportsARuntimeErrorAfterThePrompt) {
  Probe probe("text=N: ;int;text=never");
  probe.type_after("N: ", "12abc\r");
  probe.expect_end(106);
  EXPECT_NE(test_support::error_report_location(probe.output(), "N: 12abc\r\n", 106, "\r\n"), -1) << probe.output();
}

}  // namespace
