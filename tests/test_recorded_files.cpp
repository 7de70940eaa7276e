// The files of --trace and --plot around the programs as built: a closed standard stream that no
// file takes, one file named twice, a FIFO that nothing reads, a refused run that changes no
// file, a full disk and a failed output that leave no torn row, and a trace on the dialogue's
// own file that breaks none of its lines.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pipe_run.h"
#include "tests/test_files.h"

namespace {

using test_support::contents;
using namespace std::chrono_literals;
using test_support::PipeRun;
using test_support::program_path;

bool exists(const std::string& path) {
  struct stat status{};
  return lstat(path.c_str(), &status) == 0;
}

std::string words(const std::vector<std::string>& list) {
  std::string text;
  for (const auto& word : list) text += (text.empty() ? "" : " ") + word;
  return text;
}

// A fresh directory for each test, removed with its files at the end; the shell's command lines
// run in it.
class RecordedFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "recorded-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + directory_ + "'").c_str()); }

  std::string path(const std::string& name) const { return directory_ + "/" + name; }
  void write_file(const std::string& name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }

  // `command` run by the shell in the directory, "$0" in it the program.
  PipeRun shell(const std::string& command, const std::string& program) const {
    return test_support::run_on_pipe("/bin/sh", "", {"-c", "cd '" + directory_ + "' && " + command, program_path(program)}, 20s);
  }
  PipeRun run(const std::string& program, const std::vector<std::string>& arguments) const {
    return shell("exec \"$0\" " + words(arguments), program);
  }

  std::string directory_;
};

const std::string integral_trace = "n,s_n,s_2n,estimate\n2,0.7568564874,0.756670994422,0.00001236619852232\n";

struct ClosedStream {
  const char* name;
  const char* program;
  std::string command;  // then the exit code is echoed
  int exit_code;        // as without the options
  const char* file;
  std::string file_contents;
  std::string err = {};  // a failed write to standard output is named there
};

TEST_F(RecordedFiles, AClosedStandardStreamIsTakenByNoFile) {
  const std::vector<ClosedStream> cases = {
      {"output closed, a trace", "integral", "\"$0\" --trace t.csv 2 0 1 0.001 >&-", 74, "t.csv", "n,s_n,s_2n,estimate\n",
       "integral: cannot write the output: Bad file descriptor\n"},
      {"output closed, a picture", "chordroot", "\"$0\" --plot c.svg 1 1.5 0.0001 >&-", 74, "c.svg", "",
       "chordroot: cannot write the output: Bad file descriptor\n"},
      {"errors closed, a failing picture", "integral", "\"$0\" --trace t.csv --plot /dev/full 2 0 1 0.001 2>&- >/dev/null", 0,
       "t.csv", integral_trace},
      {"input closed, a picture", "odetable", "\"$0\" --plot o.svg <&- >/dev/null", 106, "o.svg", ""},
  };
  for (const ClosedStream& c : cases) {
    const PipeRun closed = shell(c.command + "; echo \"exit=$?\"", c.program);
    ASSERT_FALSE(closed.timed_out) << c.name;
    EXPECT_EQ(closed.out, "exit=" + std::to_string(c.exit_code) + "\n") << c.name;
    EXPECT_EQ(closed.err, c.err) << c.name;
    EXPECT_EQ(contents(path(c.file)), c.file_contents) << c.name;
  }
}

struct Refused {
  std::string command;  // after "$0"
  std::string report;   // on standard error, after "integral: "
};

// Exit code 2, nothing on standard output, the report, and no file changed or left behind.
void expect_refused(const PipeRun& run, const Refused& c,
                    const std::vector<std::pair<std::string, std::string>>& unchanged, const std::string& absent) {
  ASSERT_FALSE(run.timed_out) << c.command << ": waits";
  EXPECT_EQ(run.exit_code, 2) << c.command;
  EXPECT_EQ(run.out, "") << c.command;
  EXPECT_EQ(run.err, "integral: " + c.report + "\n") << c.command;
  for (const auto& [name, text] : unchanged) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    EXPECT_EQ(read.str(), text) << c.command << ": " << name;
  }
  EXPECT_FALSE(exists(absent)) << c.command << ": " << absent << " left behind";
}

TEST_F(RecordedFiles, OneFileNamedTwiceIsRefusedUntouched) {
  write_file("f", "before\n");
  ASSERT_EQ(symlink("f", path("l").c_str()), 0);
  ASSERT_EQ(link(path("f").c_str(), path("h").c_str()), 0);
  const std::string twice = "--trace and --plot name one file: ";
  const std::vector<Refused> cases = {
      {"--trace f --plot f 2 0 1 0.001", twice + "f"},
      {"--trace f --plot ./f 2 0 1 0.001", twice + "./f"},
      {"--trace l --plot f 2 0 1 0.001", twice + "f"},  // a symbolic link
      {"--trace f --plot h 2 0 1 0.001", twice + "h"},  // a hard link
      {"--trace - --plot - 2 0 1 0.001", twice + "-"},
      {"--trace - --plot /dev/stderr 2 0 1 0.001", twice + "/dev/stderr"},
      {"--trace new.csv --plot ./new.csv 2 0 1 0.001", twice + "./new.csv"},
      {"--trace f 2 0 1 0.001 >>f", "standard output already goes to this file: f"},
      {"--plot h 2 0 1 0.001 >>f", "standard output already goes to this file: h"},
  };
  for (const Refused& c : cases) {
    expect_refused(shell("\"$0\" " + c.command, "integral"), c, {{path("f"), "before\n"}}, path("new.csv"));
  }
}

TEST_F(RecordedFiles, AFifoThatNothingReadsIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(path("p").c_str(), 0600), 0);
  const std::string report = "the file could not be opened: p: nothing reads this named pipe";
  for (const std::string options : {"--trace p", "--plot p", "--trace t.csv --plot p", "--trace p --plot c.svg"}) {
    expect_refused(shell("\"$0\" " + options + " 2 0 1 0.001", "integral"), {options, report}, {}, path("t.csv"));
    EXPECT_FALSE(exists(path("c.svg"))) << options;
  }
  // With a reader it is a file like another.
  const int reader = open(path("p").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const PipeRun traced = run("integral", {"--trace", "p", "2", "0", "1", "0.001"});
  EXPECT_EQ(traced.exit_code, 0);
  char buffer[4096];
  const ssize_t got = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), integral_trace);
}

TEST_F(RecordedFiles, ARefusedRunChangesNoFile) {
  write_file("prev.csv", "step,x,y,row\n0,0,1,1\n");
  write_file("prev.svg", "<svg/>\n");
  ASSERT_EQ(mkfifo(path("p").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(path("d").c_str(), 0700), 0);
  const std::string not_opened = "the file could not be opened: ";
  const std::vector<Refused> cases = {
      {"--trace prev.csv --plot nowhere/x.svg", not_opened + "nowhere/x.svg: No such file or directory"},
      {"--plot prev.svg --trace nowhere/t.csv", not_opened + "nowhere/t.csv: No such file or directory"},
      {"--trace prev.csv --plot d", not_opened + "d: Is a directory"},
      {"--trace prev.csv --plot p", not_opened + "p: nothing reads this named pipe"},
      {"--trace prev.csv --plot prev.csv", "--trace and --plot name one file: prev.csv"},
      {"--trace new.csv --plot nowhere/x.svg", not_opened + "nowhere/x.svg: No such file or directory"},
      {"--plot new.csv --trace prev.svg 2 0 1 0.001 >>prev.svg", "standard output already goes to this file: prev.svg"},
  };
  for (const Refused& c : cases) {
    expect_refused(shell("\"$0\" " + c.command, "integral"), c,
                   {{path("prev.csv"), "step,x,y,row\n0,0,1,1\n"}, {path("prev.svg"), "<svg/>\n"}}, path("new.csv"));
  }
}

// A file size limit is a disk that fills at a byte of our choosing: the write that crosses it
// goes partway, then fails (SIGXFSZ ignored, as a full disk sends nothing).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous_action_);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    sigaction(SIGXFSZ, &previous_action_, nullptr);
  }

 private:
  rlimit previous_{};
  struct sigaction previous_action_{};
};

// The disk full in the header, in the first chunk of rows or in a later one.
TEST_F(RecordedFiles, AFullDiskCutsTheTraceBackToItsLastWholeRowAndCountsThem) {
  const std::vector<std::string> numbers = {"0", "10", "1", "0.001", "0.001"};  // ten thousand rows
  std::vector<std::string> arguments = {"--trace", path("whole.csv")};
  arguments.insert(arguments.end(), numbers.begin(), numbers.end());
  const PipeRun plain = run("odetable", arguments);
  const std::string whole = contents(path("whole.csv"));
  ASSERT_GT(whole.size(), 300000u);

  arguments[1] = path("t.csv");
  for (const rlim_t limit : {5u, 100u, 4096u, 4097u, 10007u, 20000u, 70001u, 300007u}) {
    PipeRun limited;
    {
      const FileSizeLimit disk(limit);
      limited = run("odetable", arguments);
    }
    const std::string trace = contents(path("t.csv"));
    EXPECT_EQ(limited.exit_code, plain.exit_code) << limit;
    EXPECT_EQ(limited.out, plain.out) << limit;
    EXPECT_LE(trace.size(), limit);
    EXPECT_TRUE(trace.empty() || trace.ends_with('\n')) << limit << ": a torn row at the end";
    EXPECT_TRUE(whole.starts_with(trace)) << limit;
    const auto rows = std::max<std::ptrdiff_t>(std::count(trace.begin(), trace.end(), '\n') - 1, 0);
    EXPECT_EQ(limited.err, "odetable: the trace could not be written: " + path("t.csv") +
                               ": File too large; rows written: " + std::to_string(rows) + ", the rest is dropped\n")
        << limit;
  }

  // The picture whole or not at all.
  PipeRun drawn;
  {
    const FileSizeLimit disk(1000);
    drawn = run("odetable", {"--plot", path("o.svg"), "0", "1", "1", "0.2", "0.1"});
  }
  EXPECT_EQ(drawn.exit_code, 0);
  EXPECT_EQ(contents(path("o.svg")), "");
  EXPECT_EQ(drawn.err, "odetable: the picture could not be written: " + path("o.svg") + ": File too large\n");
}

// Standard output closing in the middle of a long traced run, which ends it at once (74): the
// trace holds whole rows only, the first rows of the run's whole trace.
TEST_F(RecordedFiles, AnOutputThatFailsInALongRunLeavesTheTraceOnWholeRows) {
  const PipeRun closed =
      shell("{ \"$0\" --trace t.csv 0 1e6 1 0.1 0.1; echo \"exit=$?\" >&2; } | head -n 1 >/dev/null", "odetable");
  ASSERT_FALSE(closed.timed_out);
  EXPECT_EQ(closed.err, "odetable: cannot write the output: Broken pipe\nexit=74\n");
  const std::string trace = contents(path("t.csv"));
  const auto rows = std::count(trace.begin(), trace.end(), '\n');
  run("odetable", {"--trace", path("whole.csv"), "0", std::to_string(0.1 * static_cast<double>(rows + 2)), "1", "0.1", "0.1"});
  const std::string whole = contents(path("whole.csv"));
  EXPECT_TRUE((trace.empty() || trace.ends_with('\n')) && whole.starts_with(trace))
      << rows << " lines, ending " << trace.substr(trace.size() - std::min<std::size_t>(trace.size(), 60));
}

TEST_F(RecordedFiles, AnOutputThatFailsLeavesEveryRowOfTheTraceSoFar) {
  // The reader takes the first 20 000 bytes of the table, a row a step, then goes: each row of
  // the table shown came after its step's row of the trace, which must all be in the file.
  const PipeRun closed =
      shell("{ \"$0\" --trace t.csv 0 1e6 1 0.1 0.1; echo \"exit=$?\" >&2; } | head -c 20000 > shown.txt", "odetable");
  ASSERT_FALSE(closed.timed_out);
  EXPECT_EQ(closed.err, "odetable: cannot write the output: Broken pipe\nexit=74\n");
  const std::string shown = contents(path("shown.txt"));
  const std::string trace = contents(path("t.csv"));
  std::size_t table_rows = 0;
  for (std::size_t at = shown.find(" X="); at != std::string::npos; at = shown.find(" X=", at + 1)) ++table_rows;
  const auto trace_rows = static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')) - 1;  // the header
  EXPECT_GT(table_rows, 500u);
  EXPECT_GE(trace_rows, table_rows - 1);  // the last one shown may be cut
  EXPECT_TRUE(trace.ends_with('\n'));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line of `mixed` is a whole line of `dialogue` or of `beside`, each of them in its order,
// and all of both are there.
void expect_whole_lines(const std::string& mixed, const std::string& dialogue, const std::string& beside, const std::string& what) {
  EXPECT_TRUE(mixed.ends_with('\n')) << what;
  const auto d = lines_of(dialogue), b = lines_of(beside);
  std::size_t i = 0, j = 0;
  for (const std::string& line : lines_of(mixed)) {
    if (i < d.size() && line == d[i]) {
      ++i;
    } else if (j < b.size() && line == b[j]) {
      ++j;
    } else {
      ADD_FAILURE() << what << ": a line broken or out of order: " << line;
      return;
    }
  }
  EXPECT_EQ(i, d.size()) << what;
  EXPECT_EQ(j, b.size()) << what;
}

struct OneFile {
  const char* program;
  std::vector<std::string> numbers;
};

TEST_F(RecordedFiles, ATraceOnTheDialoguesFileBreaksNoLineOfEither) {
  const std::vector<OneFile> cases = {
      {"integral", {"2", "0", "1", "0.001"}},
      {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "0.01"}},  // prompts that end inside a line
      {"linsolve2", {"3", "10", "1", "1", "2", "10", "1", "2", "2", "10", "12", "13", "14", "1e-9"}},
      {"odetable", {"0", "1", "1", "0.001", "0.001"}},  // a table of several buffers
      {"chordroot", {"1.5", "3", "0"}},                 // the steps after a prompt, until c repeats
      {"chordroot", {"0", "1", "0.1"}},                 // the header alone
      {"integral", {"2", "0", "1x", "0.001"}},          // a runtime error
  };
  for (const OneFile& c : cases) {
    const std::string numbers = words(c.numbers);
    const PipeRun plain = run(c.program, c.numbers);
    for (const std::string option : {"--trace", "--plot"}) {
      const PipeRun to_file = shell("exec \"$0\" " + option + " beside " + numbers, c.program);
      const std::string beside = contents(path("beside"));
      for (const std::string target : {"- 2>&1", "/dev/stdout"}) {
        const std::string what = std::string(c.program) + " " + option + " " + target + " " + numbers;
        const PipeRun mixed = shell("exec \"$0\" " + option + " " + target + " " + numbers, c.program);
        EXPECT_EQ(mixed.exit_code, plain.exit_code) << what;
        expect_whole_lines(mixed.out, plain.out, beside, what);
      }
    }
  }
}

}  // namespace
