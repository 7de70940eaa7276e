// Signals that end a run on a pipe: every whole line written so far goes out, the output ends on
// a whole line, the trace holds every step so far in whole rows, and no handler waits behind
// another: a program stuck writing to a full pipe ends at the next signal, with that signal's code.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/pipe_process.h"
#include "tests/pipe_run.h"
#include "tests/test_files.h"

namespace {

using namespace std::chrono_literals;
using test_support::PipeProcess;
using End = PipeProcess::End;

// What console_probe's rows=N writes: "row 1" to "row N", each on its line.
std::string rows(int last) {
  std::string text;
  for (int row = 1; row <= last; ++row) text += "row " + std::to_string(row) + "\n";
  return text;
}

struct Ending {
  std::string script;  // of console_probe
  std::string ready;   // on the output once the probe computes
  int signal_number;
  End end;
  std::string out;
};

TEST(SignalsOnAPipe, EveryWholeLineWrittenGoesOutAndTheOutputEndsOnOne) {
  // Three buffers' worth of rows and a line begun, then a computation without end; a prompt out,
  // a line begun after it, then the same.
  const std::string table = "rows=3000;text=half;spin", prompt = "text=prompt: ;wait;text=half;spin";
  const std::vector<Ending> cases = {
      {table, "row 2000\n", SIGTERM, End::by_signal(SIGTERM), rows(3000)},
      {table, "row 2000\n", SIGHUP, End::by_signal(SIGHUP), rows(3000)},
      {table, "row 2000\n", SIGQUIT, End::by_signal(SIGQUIT), rows(3000)},
      {table, "row 2000\n", SIGINT, End::exited(255), rows(3000) + "half^C\n"},  // ^C where it came
      {prompt, "prompt: ", SIGTERM, End::by_signal(SIGTERM), "prompt: \n"},
      {prompt, "prompt: ", SIGHUP, End::by_signal(SIGHUP), "prompt: \n"},
      {prompt, "prompt: ", SIGINT, End::exited(255), "prompt: half^C\n"},
  };
  for (const Ending& c : cases) {
    const std::string what = c.script + ", signal " + std::to_string(c.signal_number);
    PipeProcess probe({CONSOLE_PROBE, "script:" + c.script});
    ASSERT_TRUE(probe.read_until(c.ready)) << what << ": " << probe.out();
    probe.read_for(100ms);  // well into the computation
    probe.signal(c.signal_number);
    EXPECT_EQ(probe.wait_for_end(), c.end) << what;
    const std::string& out = probe.out();
    EXPECT_TRUE(out == c.out) << what << ": " << out.size() << " bytes, ending " << out.substr(out.size() - std::min<std::size_t>(40, out.size()));
  }
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// " X= 1.25     Y= 1.00", whole.
bool is_table_row(const std::string& line) {
  double x = 0, y = 0;
  int end = 0;
  return std::sscanf(line.c_str(), " X=%lf Y=%lf%n", &x, &y, &end) == 2 && static_cast<std::size_t>(end) == line.size() &&
         line.size() > 3 && line[line.size() - 3] == '.';
}

// The trace of the endless table is its header and every step up to the signal, whole rows only:
// the first rows of the same table with a right bound, byte for byte, at least one for each
// table row written (each step's row is traced before the table's row is written).
TEST(SignalsOnAPipe, AnEndlessTableEndsOnItsRowsEveryTracedRowWritten) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    // A row at every step, and a right bound never reached.
    const std::string trace = testing::TempDir() + "signals-table-" + std::to_string(signal_number) + ".csv";
    PipeProcess odetable({test_support::program_path("odetable"), "--trace", trace, "0", "1e30", "1", "0.01", "0.01"});
    ASSERT_TRUE(odetable.read_until(" X=10.00")) << odetable.out();
    odetable.read_for(50ms);
    odetable.signal(signal_number);
    EXPECT_EQ(odetable.wait_for_end(), End::by_signal(signal_number));

    const std::string& out = odetable.out();
    ASSERT_TRUE(out.ends_with('\n')) << signal_number;
    const auto lines = lines_of(out);
    std::size_t table_rows = 0;
    for (std::size_t i = 6; i < lines.size(); ++i) {  // after the five prompts and the heading
      EXPECT_TRUE(is_table_row(lines[i])) << signal_number << ": not a whole row: " << lines[i];
      table_rows += is_table_row(lines[i]);
    }
    const std::string traced = test_support::contents(trace);
    const auto traced_rows = static_cast<std::size_t>(std::count(traced.begin(), traced.end(), '\n')) - 1;
    EXPECT_GE(traced_rows, table_rows) << signal_number;
    EXPECT_LE(traced_rows, table_rows + 1) << signal_number;

    const std::string bounded = testing::TempDir() + "signals-table-bounded.csv";
    const std::string bound = std::to_string(0.01 * static_cast<double>(traced_rows + 2));
    test_support::run_on_pipe(test_support::program_path("odetable"), "", {"--trace", bounded, "0", bound, "1", "0.01", "0.01"});
    const std::string whole = test_support::contents(bounded);
    EXPECT_TRUE(traced.ends_with('\n') && whole.starts_with(traced))
        << signal_number << ": " << traced_rows << " rows, ending " << traced.substr(traced.size() - std::min<std::size_t>(traced.size(), 60));
  }
}

struct Stuck {
  int first;
  int second;
  End end;
};

TEST(SignalsOnAPipe, ASecondSignalEndsAProgramStuckWritingToAFullPipe) {
  const std::vector<Stuck> cases = {
      {SIGINT, SIGTERM, End::by_signal(SIGTERM)}, {SIGINT, SIGHUP, End::by_signal(SIGHUP)},
      {SIGINT, SIGINT, End::exited(255)},         {SIGTERM, SIGINT, End::exited(255)},
      {SIGHUP, SIGTERM, End::by_signal(SIGTERM)},
  };
  for (const Stuck& c : cases) {
    const std::string what = std::to_string(c.first) + " then " + std::to_string(c.second);
    PipeProcess probe({CONSOLE_PROBE, "script:rows=1000000;spin"});
    ASSERT_TRUE(probe.wait_until_output_is_full()) << what;
    probe.signal(c.first);
    ASSERT_TRUE(probe.wait_until_taken(c.first)) << what;
    std::this_thread::sleep_for(50ms);  // its handler under way, stuck in the write
    EXPECT_EQ(probe.wait_for_end_unread(100ms), std::nullopt) << what << ": the full pipe still holds it";
    probe.signal(c.second);
    EXPECT_EQ(probe.wait_for_end_unread(10s), std::optional<End>(c.end)) << what;
  }
}

TEST(SignalsOnAPipe, ACtrlCWhileTheOutputIsFullEndsOnceItIsReadEveryByteInOrder) {
  PipeProcess probe({CONSOLE_PROBE, "script:rows=100000;spin"});
  ASSERT_TRUE(probe.wait_until_output_is_full());
  probe.signal(SIGINT);
  ASSERT_TRUE(probe.wait_until_taken(SIGINT));
  EXPECT_EQ(probe.wait_for_end(), End::exited(255));
  // The rows up to where the program was, the row begun, then ^C: nothing lost or twice.
  std::string out = probe.out();
  ASSERT_TRUE(out.ends_with("^C\n")) << out.substr(out.size() - std::min<std::size_t>(40, out.size()));
  out.resize(out.size() - 3);
  const std::size_t last_line = out.rfind('\n') + 1;
  const std::string begun = out.substr(last_line);
  const int whole = static_cast<int>(std::count(out.begin(), out.end(), '\n'));
  EXPECT_GT(whole, 1000);
  EXPECT_TRUE(out.substr(0, last_line) == rows(whole)) << whole << " rows";
  EXPECT_TRUE(("row " + std::to_string(whole + 1)).starts_with(begun)) << begun;
}

}  // namespace
