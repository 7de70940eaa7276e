// The trace log: the rows of each program as text, each row in the file the moment it is
// written (also when the process is killed right after), "-" for standard error, a file that
// cannot be opened or written reported at the start, and a write that fails later reported once.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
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
  };
  for (const auto& c : cases) EXPECT_EQ(c.row.line(), c.line);
}

TEST_F(TraceFiles, EachRowIsInTheFileOnceWrittenAndStaysWhenTheProcessIsKilled) {
  const std::string file = path("trace.csv");
  std::string error;
  {
    std::optional<TraceLog> log = TraceLog::open(file, odetable::trace_header(), error);
    ASSERT_TRUE(log) << error;
    EXPECT_EQ(contents(file), "step,x,y,row\n");  // the header even when no step follows
    log->write(odetable::trace_row(0, Real(), Real(1), true));
    EXPECT_EQ(contents(file), "step,x,y,row\n0,0,1,1\n");
  }
  // Killed without a chance to flush anything: every row written so far is there.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::optional<TraceLog> log = TraceLog::open(file, chordroot::trace_header(), error);
    if (!log) _exit(1);
    for (int step = 1; step <= 3; ++step) log->write(chordroot::trace_row(step, Real(1), Real(2), Real(step), Real(-step)));
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(contents(file), "step,a,b,c,f_c\n1,1,2,1,-1\n2,1,2,2,-2\n3,1,2,3,-3\n");
}

TEST_F(TraceFiles, DashIsStandardError) {
  StandardErrorCapture standard_error(path("stderr"));
  std::string error;
  {
    std::optional<TraceLog> log = TraceLog::open("-", integral::trace_header(), error);
    ASSERT_TRUE(log) << error;
    log->write(integral::trace_row(2, Real(1), Real(1), Real()));
  }
  write(2, "still open\n", 11);  // the log leaves standard error open
  EXPECT_EQ(standard_error.text(), "n,s_n,s_2n,estimate\n2,1,1,0\nstill open\n");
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
// row that cannot be written is reported once, in the words the program gives, the rest are
// dropped quietly; without words for it the failure is not told at all.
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
    EXPECT_TRUE(log->failed());
    EXPECT_EQ(reports, told ? std::vector<std::string>{file + ": Broken pipe, rows 0"} : std::vector<std::string>{});
    EXPECT_EQ(standard_error.text(), "");
  }
  sigaction(SIGPIPE, &previous, nullptr);
}

// A disk that fills partway through a row (a file size limit, SIGXFSZ ignored): the torn row is
// cut off, the rows before it stay, and the report counts them.
TEST_F(TraceFiles, AWriteThatFailsPartwayThroughARowLeavesTheRowsBeforeIt) {
  const std::string file = path("trace.csv");
  std::string whole = chordroot::trace_header().line();
  for (int step = 1; step <= 10; ++step) whole += chordroot::trace_row(step, Real(1), Real(2), Real(step), Real(-step)).line();
  for (const rlim_t limit : {7, 15, 16, 40, 100}) {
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
      for (int step = 1; step <= 10; ++step) log->write(chordroot::trace_row(step, Real(1), Real(2), Real(step), Real(-step)));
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

// A write into a full pipe, its reader slow, under a timer's signal every 100 microseconds that
// does not restart system calls: the write is cut short, and interrupted before a byte has gone
// (EINTR), many times over, and still every byte arrives, in order.
TEST(OutputFile, InterruptedAndShortWritesAreCarriedOn) {
  struct sigaction tick{}, previous{};
  tick.sa_handler = on_tick;  // no SA_RESTART
  sigaction(SIGALRM, &tick, &previous);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string error;
  std::optional<recording::OutputFile> file = recording::OutputFile::open("/dev/fd/" + std::to_string(ends[1]), error);
  ::close(ends[1]);
  ASSERT_TRUE(file) << error;

  std::string text;
  for (int i = 0; text.size() < (1 << 18); ++i) text += std::to_string(i) + ",";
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
  const bool written = file->write(text, error);
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  file.reset();  // the end of the file for the reader
  reader.join();
  ::close(ends[0]);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_TRUE(written) << error;
  EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes arrived";
}

}  // namespace
