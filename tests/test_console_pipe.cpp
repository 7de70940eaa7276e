// The console on plain streams, the runtime error report and the command line, through the probe
// program (console_probe.cpp) with its input on a pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/error_report.h"
#include "tests/pipe_run.h"

namespace {

using test_support::run_on_pipe;

test_support::PipeRun probe(const std::string& script, const std::string& input) {
  return run_on_pipe(CONSOLE_PROBE, input, {"script:" + script});
}

TEST(PipeConsole, RunsADialogueFromTheBytesWithoutEchoOrWaits) {
  // The key waits take nothing; the screen is not cleared on a pipe; CR LF is a line end.
  const auto run = probe("clear;text=Число: ;int;skip;key;pressed;text=Ещё: ;int;text=конец;line",
                         "12 junk\r\n  \t-5\r\n");
  EXPECT_EQ(run.out, "Число: int=12\nkey=13\npressed=1\nЕщё: int=-5\nконец\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(PipeConsole, EndOfInputWhereANumberIsNeededStopsWith106AfterThePrompt) {
  for (const std::string input : {"", " \n\r\n\t\n", "7\n"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    const auto run = probe(input == "7\n" ? "int;text=Число: ;int" : "text=Число: ;int", input);
    const std::string before = input == "7\n" ? "int=7\nЧисло: " : "Число: ";
    const long location = test_support::error_report_location(run.out, before, 106, "\n");
    EXPECT_NE(location, -1) << run.out;
    EXPECT_EQ(run.exit_code, 106);
    // The location is an offset in the executable: inside its file.
    struct stat file {};
    ASSERT_EQ(stat(CONSOLE_PROBE, &file), 0);
    EXPECT_GT(location, 0);
    EXPECT_LT(location, file.st_size);
  }
}

TEST(PipeConsole, ReportsARuntimeErrorWithItsCodeAsTheExitCode) {
  const auto run = probe("text=a;line;text=b = ;error=205;text=never", "");
  EXPECT_NE(test_support::error_report_location(run.out, "a\nb = ", 205, "\n"), -1) << run.out;
  EXPECT_EQ(run.exit_code, 205);
  EXPECT_EQ(probe("exit=1", "").exit_code, 1);
}

TEST(PipeConsole, CrLfIsOneLineEndAlsoAcrossTheReadBuffer) {
  // The CR is the last byte of the first 4096 read: its LF comes with the next read. Were the
  // pair two line ends, the second skip would take the empty line between them and int read 2.
  const std::string input = std::string(4094, ' ') + "1\r\n2\n3\n";
  EXPECT_EQ(probe("int;skip;skip;int", input).out, "int=1\nint=3\n");
  // A lone CR ends a line too.
  EXPECT_EQ(probe("int;skip;int", "1 x\r2\r").out, "int=1\nint=2\n");
}

// Runs the probe on the descriptors given (closed here); its exit code.
int probe_exit_code(int input_fd, int output_fd, const std::string& script) {
  const std::string argument = "script:" + script;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input_fd, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    execl(CONSOLE_PROBE, CONSOLE_PROBE, argument.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input_fd);
  close(output_fd);
  for (int waited = 0; waited < 6000; ++waited) {  // a hung probe fails rather than hangs
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST(PipeConsole, AFailedWriteEndsTheRunWithCode74) {
  int closed_pipe[2];
  ASSERT_EQ(pipe(closed_pipe), 0);
  close(closed_pipe[0]);  // nobody reads: EPIPE
  EXPECT_EQ(probe_exit_code(open("/dev/null", O_RDONLY), closed_pipe[1], "rows=100000;key"), 74);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EQ(probe_exit_code(open("/dev/null", O_RDONLY), full, "text=x;line;int"), 74);
}

TEST(PipeConsole, ATableGoesOutInFewWritesEachEndingAtALineEnd) {
  // A socket of packets keeps each write apart.
  int packets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, packets), 0);
  const int reader = packets[0];
  EXPECT_EQ(probe_exit_code(open("/dev/null", O_RDONLY), packets[1], "rows=5000;text=half"), 0);
  std::string rows, all;
  for (int row = 1; row <= 5000; ++row) rows += "row " + std::to_string(row) + "\n";
  std::vector<std::string> writes;
  char buffer[1 << 16];
  for (ssize_t n; (n = recv(reader, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
    writes.emplace_back(buffer, static_cast<std::size_t>(n));
    all += writes.back();
  }
  close(reader);
  EXPECT_TRUE(all == rows + "half") << all.size() << " bytes";
  ASSERT_GE(writes.size(), 2u);
  EXPECT_LE(writes.size(), 8u);
  for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
    EXPECT_TRUE(writes[i].ends_with('\n')) << "write " << i << " of " << writes[i].size() << " bytes";
    // The first goes at the first line end, the buffer being stale; then each is a buffer full
    // but for the line begun.
    if (i > 0 && i + 2 < writes.size()) {
      EXPECT_GT(writes[i].size(), 8192u - 16) << "write " << i;
    }
  }
}

TEST(PipeConsole, AHugeLineIsReadInBoundedMemory) {
  // 128 MB of digits without a line end, fed from a small buffer: too long a number, and no
  // growth with the line (the peak size of every child of this test counts).
  int line[2];
  ASSERT_EQ(pipe(line), 0);
  const pid_t feeder = fork();
  if (feeder == 0) {
    close(line[0]);
    const std::string digits(1 << 16, '1');
    for (int chunk = 0; chunk < 2048; ++chunk) {
      if (write(line[1], digits.data(), digits.size()) != static_cast<ssize_t>(digits.size())) _exit(1);
    }
    _exit(0);
  }
  close(line[1]);
  EXPECT_EQ(probe_exit_code(line[0], open("/dev/null", O_WRONLY), "int"), 106);
  waitpid(feeder, nullptr, 0);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 64 << 10) << "kB";  // the probe's own size, not the line's
}

TEST(CommandLine, HelpVersionAndUsage) {
  const auto help = run_on_pipe(CONSOLE_PROBE, "", {"--help"});
  EXPECT_EQ(help.out, "console_probe — проба консоли для тестов.\n");
  EXPECT_EQ(help.exit_code, 0);
  const auto version = run_on_pipe(CONSOLE_PROBE, "", {"--version"});
  EXPECT_TRUE(version.out.starts_with("console_probe ")) << version.out;
  EXPECT_EQ(version.out.find_first_not_of("0123456789.", 14), version.out.size() - 1) << version.out;  // N.N.N
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '.'), 2) << version.out;
  EXPECT_EQ(version.exit_code, 0);
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{"-x"}, {"--help", "1"}, {""}}) {
    const auto run = run_on_pipe(CONSOLE_PROBE, "5\n", arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("console_probe -h | --help | --version"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
  }
}

}  // namespace
