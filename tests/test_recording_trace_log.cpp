// The trace log: the rows of each program as text; the header in the file at once and every row
// by the end of the trace, also when a signal ends the run in the middle of it; each row at once
// on standard error or a terminal, and after a pause; a file that cannot be opened or written
// reported at the start, a write that fails later reported once, a torn row cut off.

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chordroot/chordroot_trace.h"
#include "console/signals.h"
#include "integral/integral_trace.h"
#include "linsolve/linsolve_trace.h"
#include "odetable/odetable_trace.h"
#include "real/real.h"
#include "real/real_text.h"
#include "recording/output_file.h"
#include "recording/trace_log.h"
#include "tests/test_files.h"

namespace {

using test_support::contents;
using recording::CsvRow;
using recording::TraceLog;
using real::Real;

// A fresh directory for the files of one test, removed with them at the end.
class TraceFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "trace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + directory_ + "'").c_str()); }
  std::string path(const std::string& name) const { return directory_ + "/" + name; }

  std::string directory_;
};

// Standard error sent to a file while the object lives.
class StandardErrorCapture {
 public:
  explicit StandardErrorCapture(std::string path) : path_(std::move(path)), saved_(dup(2)) {
    const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    ::close(file);
  }
  ~StandardErrorCapture() { restore(); }
  // Standard error back as it was; what was written to it meanwhile.
  std::string text() {
    restore();
    return contents(path_);
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_;
};

struct RowCase {
  CsvRow row;
  std::string line;
};

TEST(TraceRows, HeadersAndRowsOfEachProgram) {
  const Real tenth = *real::parse_real("0.1");
  const Real third = Real(1) / Real(3);
  const std::vector<Real> components = {Real::ratio(9, 4), Real::ratio(12, 5), -tenth};
  const std::vector<Real> thirds(100, third);
  std::string long_row = "7";
  for (std::size_t i = 0; i < thirds.size(); ++i) long_row += ",0.3333333333335";
  long_row += '\n';
  const std::vector<RowCase> cases = {
      {integral::trace_header(), "n,s_n,s_2n,estimate\n"},
      {integral::trace_row(2, Real::ratio(3, 4), third, Real()), "2,0.75,0.3333333333335,0\n"},
      {integral::trace_row(-32768, -Real(2), Real(100), tenth), "-32768,-2,100,0.1\n"},
      {linsolve::trace_header(3), "sweep,x1,x2,x3\n"},
      {linsolve::trace_header(0), "sweep\n"},
      {linsolve::trace_row(0, components), "0,2.25,2.4,-0.1\n"},
      {linsolve::trace_row(100000, {}), "100000\n"},
      {odetable::trace_header(), "step,x,y,row\n"},
      {odetable::trace_row(0, Real(), Real(1), true), "0,0,1,1\n"},
      {odetable::trace_row(65537, Real(32768), *real::parse_real("1e-30"), false), "65537,32768,1e-30,0\n"},
      {chordroot::trace_header(), "step,a,b,c,f_c\n"},
      {chordroot::trace_row(1, Real(1), Real::ratio(3, 2), tenth, -tenth), "1,1,1.5,0.1,-0.1\n"},
      {linsolve::trace_row(7, thirds), long_row},  // longer than a row holds in place
      {CsvRow().name("").name("x").name(""), ",x,\n"},
      {CsvRow(), "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.row.line(), c.line);
    const CsvRow copy = c.row;
    CsvRow assigned = odetable::trace_header();
    assigned = c.row;
    EXPECT_EQ(copy.line(), c.line);
    EXPECT_EQ(assigned.line(), c.line);
  }
}

// The row of a chord step, as the tests below write them.
CsvRow chord_row(std::int64_t step) { return chordroot::trace_row(step, Real(1), Real(2), Real(step), Real(-step)); }

// On a file of the run's own the rows may wait for a chunk, but the header is there at once (the
// file takes writes or not), and every row once the trace is finished, or closed without that.
TEST_F(TraceFiles, TheHeaderIsInTheFileAtOnceAndEveryRowByTheEnd) {
  const std::string file = path("trace.csv");
  const std::string header = "step,x,y,row\n", rows = "0,0,1,1\n1,0.5,1.5,0\n";
  for (const bool finished : {true, false}) {
    const std::string what = finished ? "finished" : "closed";
    std::string error;
    {
      std::optional<TraceLog> log = TraceLog::open(file, odetable::trace_header(), error);
      ASSERT_TRUE(log) << error;
      EXPECT_EQ(contents(file), header) << what;  // also when no step follows
      log->write(odetable::trace_row(0, Real(), Real(1), true));
      log->write(odetable::trace_row(1, Real::ratio(1, 2), Real::ratio(3, 2), false));
      if (finished) {
        log->finish();
        EXPECT_EQ(contents(file), header + rows) << what;
        EXPECT_EQ(log->rows(), 2);
      }
    }
    EXPECT_EQ(contents(file), header + rows) << what;
  }
}

// A row that comes a while (a tenth of a second) after the last write goes out at once with the
// rows that wait: one who watches the file (tail -f) sees a slow run's rows as they come.
TEST_F(TraceFiles, ARowAWhileAfterTheLastWriteGoesOutAtOnce) {
  const std::string file = path("trace.csv");
  std::string error;
  std::optional<TraceLog> log = TraceLog::open(file, chordroot::trace_header(), error);
  ASSERT_TRUE(log) << error;
  log->write(chord_row(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  log->write(chord_row(2));
  EXPECT_EQ(contents(file), "step,a,b,c,f_c\n1,1,2,1,-1\n2,1,2,2,-2\n");
}

// Beside the dialogue or where someone watches, each row goes out the moment it is written: on
// standard error ("-", /dev/stderr) and on a terminal named by its path.
TEST_F(TraceFiles, OnStandardErrorOrATerminalEachRowGoesOutAtOnce) {
  const std::string header = "n,s_n,s_2n,estimate\n", row = "2,1,1,0\n";
  for (const std::string target : {"-", "/dev/stderr"}) {
    StandardErrorCapture standard_error(path("stderr"));
    std::string error;
    {
      std::optional<TraceLog> log = TraceLog::open(target, integral::trace_header(), error);
      ASSERT_TRUE(log) << error;
      log->write(integral::trace_row(2, Real(1), Real(1), Real()));
      EXPECT_EQ(contents(path("stderr")), header + row) << target;
    }
    write(2, "still open\n", 11);  // the log leaves standard error open
    EXPECT_EQ(standard_error.text(), header + row + "still open\n") << target;
  }

  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  std::string error;
  std::optional<TraceLog> log = TraceLog::open(ptsname(terminal), integral::trace_header(), error);
  ASSERT_TRUE(log) << error;
  log->write(integral::trace_row(2, Real(1), Real(1), Real()));
  std::string shown;  // the terminal ends its lines with CR LF
  pollfd ready{terminal, POLLIN, 0};
  while (!shown.ends_with("2,1,1,0\r\n") && poll(&ready, 1, 5000) == 1) {
    char bytes[256];
    const ssize_t got = read(terminal, bytes, sizeof bytes);
    if (got <= 0) break;
    shown.append(bytes, static_cast<std::size_t>(got));
  }
  EXPECT_EQ(shown, "n,s_n,s_2n,estimate\r\n2,1,1,0\r\n");
  log.reset();
  ::close(terminal);
}

struct SignalEnding {
  int signal_number;
  bool pipe;  // a pipe that nobody reads until the signal has come; else a regular file
};

// A run ended by a signal while it traces as fast as it can, with the programs' handlers:
// SIGTERM, Ctrl-C (SIGINT), SIGHUP and SIGQUIT. The file holds the header and every row written
// so far, whole and in order: each row whose write had returned, and perhaps the one under way.
// Into a regular file after many chunks, and into a full pipe, so that the signal comes while a
// chunk is stuck in its write (which goes on once the pipe is read, then the run ends).
TEST_F(TraceFiles, AnEndingSignalLeavesTheHeaderAndEveryRowWrittenWhole) {
  auto* const written = static_cast<std::atomic<std::int64_t>*>(
      mmap(nullptr, sizeof(std::atomic<std::int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(written, MAP_FAILED);
  static_assert(std::atomic<std::int64_t>::is_always_lock_free);  // shared with the child
  std::vector<SignalEnding> cases;
  for (const bool pipe : {false, true}) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) cases.push_back({signal_number, pipe});
  }
  for (const SignalEnding& c : cases) {
    const std::string what = std::string(strsignal(c.signal_number)) + (c.pipe ? " on a pipe" : " on a file");
    new (written) std::atomic<std::int64_t>(0);
    int ends[2] = {-1, -1};
    if (c.pipe) {
      ASSERT_EQ(pipe(ends), 0);
    }
    const std::string file = c.pipe ? "/dev/fd/" + std::to_string(ends[1]) : path("trace.csv");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);  // Ctrl-C's "^C" goes to standard output
      dup2(null, 1);
      const rlimit no_core{0, 0};  // SIGQUIT's death writes none
      setrlimit(RLIMIT_CORE, &no_core);
      rt::install_signal_handlers();
      std::string error;
      std::optional<TraceLog> log = TraceLog::open(file, chordroot::trace_header(), error);
      if (!log) _exit(1);
      if (c.pipe) {
        ::close(ends[0]);
        ::close(ends[1]);  // the log has the pipe open by its path
      }
      for (std::int64_t step = 1;; ++step) {
        log->write(chord_row(step));
        written->store(step);
      }
    }
    if (c.pipe) ::close(ends[1]);
    // Many chunks into the file; on the pipe, until the writes are stuck (no row for 100 ms).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::int64_t before = -1; std::chrono::steady_clock::now() < deadline;) {
      const std::int64_t rows = written->load();
      if (c.pipe ? rows > 0 && rows == before : rows > 200000) break;
      before = rows;
      std::this_thread::sleep_for(std::chrono::milliseconds(c.pipe ? 100 : 5));
    }
    ASSERT_EQ(kill(child, c.signal_number), 0) << what;
    std::string trace;
    if (c.pipe) {
      char bytes[1 << 16];
      for (ssize_t got; (got = read(ends[0], bytes, sizeof bytes)) > 0;) trace.append(bytes, static_cast<std::size_t>(got));
      ::close(ends[0]);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child) << what;
    if (c.signal_number == SIGINT) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == rt::interrupted_exit_code) << what << ": " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << what << ": " << status;
    }
    if (!c.pipe) trace = contents(file);

    const std::int64_t returned = written->load();
    EXPECT_GT(returned, c.pipe ? 0 : 200000) << what;
    std::string expected = chordroot::trace_header().line();
    for (std::int64_t step = 1; step <= returned; ++step) expected += chord_row(step).line();
    const std::string under_way = chord_row(returned + 1).line();
    EXPECT_TRUE(trace == expected || trace == expected + under_way)
        << what << ": " << std::count(trace.begin(), trace.end(), '\n') << " lines, " << returned
        << " rows written, ending " << trace.substr(trace.size() - std::min<std::size_t>(trace.size(), 60));
  }
  munmap(written, sizeof(std::atomic<std::int64_t>));
}

// Refused at the start, with the path and the reason, and nothing written on standard error:
// the caller reports it.
TEST_F(TraceFiles, AFileThatCannotBeOpenedOrWrittenIsRefusedAtTheStart) {
  struct Refusal {
    std::string path;
    std::string reason;
  };
  const std::vector<Refusal> cases = {
      {path("missing/trace.csv"), "No such file or directory"},
      {directory_, "Is a directory"},
      {"/dev/full", "No space left on device"},  // opens, but the header cannot be written
  };
  for (const auto& c : cases) {
    StandardErrorCapture standard_error(path("stderr"));
    std::string error;
    EXPECT_FALSE(TraceLog::open(c.path, odetable::trace_header(), error)) << c.path;
    EXPECT_EQ(error, c.path + ": " + c.reason);
    EXPECT_EQ(standard_error.text(), "") << c.path;
  }
}

// The trace read by a process that goes away after the header (as `head -1` does): the first
// write of rows that fails (here the chunk of the rows when the trace is finished) is reported
// once, in the words the program gives, the rest are dropped quietly; without words for it the
// failure is not told at all.
TEST_F(TraceFiles, AWriteThatFailsLaterIsReportedOnceAndTheRowsAfterItDropped) {
  struct sigaction ignore{}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);  // as in the programs: a closed pipe fails the write
  for (const bool told : {true, false}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string file = "/dev/fd/" + std::to_string(ends[1]);
    std::string error;
    std::vector<std::string> reports;
    TraceLog::FailureReport report;
    if (told) {
      report = [&](const std::string& reason, std::int64_t rows) { reports.push_back(reason + ", rows " + std::to_string(rows)); };
    }
    std::optional<TraceLog> log = TraceLog::open(file, integral::trace_header(), error, report);
    ::close(ends[1]);
    ASSERT_TRUE(log) << error;
    char header[64] = {};
    EXPECT_EQ(read(ends[0], header, sizeof header), 20);
    EXPECT_STREQ(header, "n,s_n,s_2n,estimate\n");
    ::close(ends[0]);

    StandardErrorCapture standard_error(path("stderr"));
    for (int n = 2; n <= 16; n *= 2) log->write(integral::trace_row(n, Real(1), Real(1), Real()));
    log->finish();
    log->write(integral::trace_row(32, Real(1), Real(1), Real()));
    log->finish();
    EXPECT_TRUE(log->failed());
    EXPECT_EQ(reports, told ? std::vector<std::string>{file + ": Broken pipe, rows 0"} : std::vector<std::string>{});
    EXPECT_EQ(standard_error.text(), "");
  }
  sigaction(SIGPIPE, &previous, nullptr);
}

// A disk that fills partway through a row (a file size limit, SIGXFSZ ignored), in the header,
// in the first chunk of rows or in a later one: the torn row is cut off, the rows before it
// stay, and the report counts them.
TEST_F(TraceFiles, AWriteThatFailsPartwayThroughARowLeavesTheRowsBeforeIt) {
  const std::string file = path("trace.csv");
  constexpr int steps = 10000;  // some 200 kB: several chunks
  std::string whole = chordroot::trace_header().line();
  for (int step = 1; step <= steps; ++step) whole += chord_row(step).line();
  for (const rlim_t limit : {7, 15, 16, 40, 100, 70001, 150001}) {
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(told[0]);
      signal(SIGXFSZ, SIG_IGN);
      const rlimit disk{limit, limit};
      setrlimit(RLIMIT_FSIZE, &disk);
      std::string error;
      std::optional<TraceLog> log = TraceLog::start(*recording::OutputFile::open(file, error), chordroot::trace_header(),
                                                    [&](const std::string& reason, std::int64_t rows) {
                                                      const std::string text = reason + ", rows " + std::to_string(rows);
                                                      if (write(told[1], text.data(), text.size()) < 0) _exit(2);
                                                    });
      for (int step = 1; step <= steps; ++step) log->write(chord_row(step));
      log->finish();
      _exit(0);
    }
    close(told[1]);
    char report[256] = {};
    const ssize_t got = read(told[0], report, sizeof report - 1);
    close(told[0]);
    waitpid(child, nullptr, 0);
    const std::string trace = contents(file);
    EXPECT_TRUE(trace.empty() || trace.ends_with('\n')) << limit << ": " << trace;
    EXPECT_TRUE(whole.starts_with(trace)) << limit;
    EXPECT_GT(whole.size(), trace.size()) << limit;
    const auto rows = std::max<std::ptrdiff_t>(std::count(trace.begin(), trace.end(), '\n') - 1, 0);
    EXPECT_EQ(std::string(report, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              file + ": File too large, rows " + std::to_string(rows))
        << limit;
  }
}

extern "C" void on_tick(int) {}

// Writes into a full pipe, its reader slow, under a timer's signal every 100 microseconds that
// does not restart system calls: a write is cut short, and interrupted before a byte has gone
// (EINTR), many times over, and still every byte arrives, in order: in one write, and line by
// line into the buffer that goes out in chunks.
TEST(OutputFile, InterruptedAndShortWritesAreCarriedOn) {
  struct sigaction tick{}, previous{};
  tick.sa_handler = on_tick;  // no SA_RESTART
  sigaction(SIGALRM, &tick, &previous);
  std::string text;
  for (int i = 0; text.size() < (1 << 18); ++i) text += std::to_string(i) + ",1\n";
  for (const bool in_chunks : {false, true}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string error;
    std::optional<recording::OutputFile> file = recording::OutputFile::open("/dev/fd/" + std::to_string(ends[1]), error);
    ::close(ends[1]);
    ASSERT_TRUE(file) << error;

    std::string received;
    std::thread reader([&] {
      char buffer[4096];
      ssize_t got;
      while ((got = read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    const itimerval often{{0, 100}, {0, 100}};
    setitimer(ITIMER_REAL, &often, nullptr);
    bool written = true;
    if (in_chunks) {
      for (std::size_t at = 0; at < text.size() && written;) {
        const std::size_t end = text.find('\n', at) + 1;
        written = file->write_buffered(std::string_view(text).substr(at, end - at), error);
        at = end;
      }
      written = written && file->finish(error);
    } else {
      written = file->write(text, error);
    }
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    file.reset();  // the end of the file for the reader
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(written) << error;
    EXPECT_TRUE(received == text) << (in_chunks ? "in chunks: " : "") << received.size() << " of " << text.size()
                                  << " bytes arrived";
  }
  sigaction(SIGALRM, &previous, nullptr);
}

}  // namespace
