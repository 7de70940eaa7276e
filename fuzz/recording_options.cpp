// The command line with --trace and --plot on arbitrary words, among them paths of every kind in
// a directory of the fuzzer's own: a file and its links, a directory, a FIFO that nothing reads,
// a missing file, a link to one, the standard streams. The options read as the console reads
// them; the recording opens exactly when both files can be had and are not one file, with the
// reason of a model of the paths otherwise; a refused run changes no file and leaves none
// behind; an opened one has emptied or created its files, which take what is written.
//
// Input: each byte picks a word (an option, a number, a path, or the next bytes up to a zero
// as a word of their own).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/arguments.h"
#include "console/program_info.h"
#include "fuzz/fuzz_check.h"
#include "recording/output_file.h"
#include "recording/recording.h"
#include "recording/recording_options.h"
#include "recording/trace_log.h"

namespace {

using recording::FileRefusal;
using Why = FileRefusal::Why;

// The fuzzer's own directory, where its corpus and findings are written: each input runs in the
// directory of paths and comes back here.
int home = -1;

// The checks come back to the fuzzer's directory before a failure is reported.
void check(bool condition, const char* what, std::string_view text) {
  if (!condition && fchdir(home) != 0) std::perror("the fuzzer's directory");
  fuzzing::check(condition, what, text);
}

const std::string before = "before\n";

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool exists(const std::string& path) {
  struct stat status{};
  return lstat(path.c_str(), &status) == 0;
}

// Back in the fuzzer's directory, for LLVMFuzzerTestOneInput's return.
int back_home() {
  if (fchdir(home) != 0) __builtin_trap();
  return 0;
}

// The directory, made once: a holds `before`, l links to it, h is a hard link, d a directory,
// p a FIFO, m a link to the missing file m2. Its descriptor.
int make_directory() {
  home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char pattern[] = "/tmp/fuzz-recording-options-XXXXXX";
  if (home < 0 || mkdtemp(pattern) == nullptr || chdir(pattern) != 0) __builtin_trap();
  std::ofstream("a") << before;
  if (symlink("a", "l") != 0 || link("a", "h") != 0 || mkdir("d", 0700) != 0 || mkfifo("p", 0600) != 0 || symlink("m2", "m") != 0) {
    __builtin_trap();
  }
  const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0 || fchdir(home) != 0) __builtin_trap();
  static std::string made = pattern;
  std::atexit([] {
    for (const char* name : {"a", "l", "h", "p", "m", "n", "m2", "d/x", "d"}) {
      const std::string path = made + "/" + name;
      if (unlink(path.c_str()) != 0) rmdir(path.c_str());
    }
    rmdir(made.c_str());
  });
  return directory;
}

// What a path is, to the model: a file of the directory by its one name, a standard stream, or
// a path that cannot be had, with why.
struct Target {
  std::string file;  // "a", "n", "d/x", "m2" or another new name; "fd1", "fd2" for the streams; "null"
  std::optional<Why> refused;
  std::string reason;

  bool in_directory() const { return !file.empty() && file != "fd1" && file != "fd2" && file != "null"; }
};

Target target_of(const std::string& path) {
  if (path == "a" || path == "./a" || path == "l" || path == "h") return {"a", {}, {}};
  if (path == "n" || path == "./n") return {"n", {}, {}};
  if (path == "d/x") return {"d/x", {}, {}};
  if (path == "m") return {"m2", {}, {}};
  if (path == "-" || path == "/dev/stderr") return {"fd2", {}, {}};
  if (path == "/dev/stdout") return {"fd1", {}, {}};
  if (path == "/dev/null") return {"null", {}, {}};
  if (path == "d") return {"", Why::cannot_open, "Is a directory"};
  if (path == "p") return {"", Why::no_reader, "No such device or address"};
  if (path.empty() || path.starts_with("nowhere/")) return {"", Why::cannot_open, "No such file or directory"};
  return {path, {}, {}};  // another word of the command line, a new file of the directory
}

// Back as made: a's text, no file made by the run before.
void reset_directory(const std::vector<std::string>& named) {
  std::ofstream("a", std::ios::trunc) << before;
  for (const char* made : {"n", "d/x", "m2"}) unlink(made);
  for (const std::string& name : named) {
    if (target_of(name).in_directory() && target_of(name).file != "a") unlink(target_of(name).file.c_str());
  }
}

// Whether two targets that can be had are one file: the streams and /dev/null by what they are.
bool one_file(const Target& a, const Target& b) {
  if (a.file == b.file) return true;
  const auto identity = [](const std::string& file, struct stat& status) {
    if (file == "fd1") return fstat(1, &status) == 0;
    if (file == "fd2") return fstat(2, &status) == 0;
    if (file == "null") return stat("/dev/null", &status) == 0;
    return false;  // the directory's files are none of those
  };
  struct stat x{}, y{};
  return identity(a.file, x) && identity(b.file, y) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

constexpr std::string_view vocabulary[] = {
    "--trace", "--plot", "--trace", "--plot", "--help", "-h", "--version", "--", "--bogus", "1", "-3", "-.5",
    "a", "./a", "l", "h", "d", "p", "n", "./n", "m", "d/x", "nowhere/x", "-", "/dev/stdout", "/dev/stderr",
    "/dev/null", "",
};

constexpr rt::ProgramInfo info{"probe", "probe\n"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64) return -1;
  static const int directory = make_directory();
  if (fchdir(directory) != 0) __builtin_trap();

  std::vector<std::string> words;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t pick = data[i] % (std::size(vocabulary) + 1);
    if (pick < std::size(vocabulary)) {
      words.emplace_back(vocabulary[pick]);
      continue;
    }
    // Under a directory that is not there: never a file anywhere.
    std::string word = "nowhere/w";
    for (++i; i < size && data[i] != 0; ++i) word += static_cast<char>(data[i]);
    words.push_back(word);
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  const rt::Arguments arguments = rt::parse_arguments(argv, recording::option_table);
  if (arguments.action == rt::Action::usage_error) {
    check(std::find(words.begin(), words.end(), arguments.refused) != words.end() || arguments.refused.empty(),
          "the refused word is none given", arguments.refused);
  }
  if (arguments.action != rt::Action::dialogue) return back_home();

  std::optional<std::string> trace_path, picture_path;
  for (const rt::GivenOption& option : arguments.options) {
    check(option.name == "--trace" || option.name == "--plot", "an option that is no recording's", option.name);
    (option.name == "--trace" ? trace_path : picture_path) = std::string(option.value);
  }
  // The model: each path in turn, then the two as one file.
  std::optional<FileRefusal> expected;
  std::optional<Target> trace, picture;
  for (const auto& [path, kept] : {std::pair{&trace_path, &trace}, std::pair{&picture_path, &picture}}) {
    if (!*path || expected) continue;
    *kept = target_of(**path);
    if ((*kept)->refused) expected = FileRefusal{*(*kept)->refused, **path, (*kept)->reason};
  }
  if (!expected && trace && picture && one_file(*trace, *picture)) expected = FileRefusal{Why::named_twice, *picture_path, {}};

  {
    FileRefusal refusal;
    std::optional<recording::Recording> record = recording::Recording::open(arguments.options, refusal, {});
    check(record.has_value() == !expected, expected ? "opened what the model refuses" : "refused what the model opens",
          refusal.path + ": " + refusal.reason);
    if (expected) {
      check(refusal.why == expected->why && refusal.path == expected->path, "refused for another reason", refusal.path);
      if (refusal.why == Why::cannot_open) check(refusal.reason == expected->reason, "another reason", refusal.reason);
      for (const auto language : {rt::Language::english, rt::Language::russian}) {
        const std::string report = recording::file_refusal_report(info, language, refusal);
        check(report.starts_with("probe: ") && report.ends_with('\n') && report.find(refusal.path) != std::string::npos,
              "a report not a line naming the path", report);
      }
    } else {
      // Opened: the files of the directory that were named are empty now and take a row.
      for (const auto& [kept, name] : {std::pair{&trace, "--trace"}, std::pair{&picture, "--plot"}}) {
        if (*kept && (*kept)->in_directory()) check(exists((*kept)->file) && contents((*kept)->file).empty(), "not emptied", name);
      }
      if (trace && trace->file != "fd1" && trace->file != "fd2") {
        record->begin_trace(recording::CsvRow().name("step"));
        if (trace->in_directory()) check(contents(trace->file) == "step\n", "the header not in the file", trace->file);
      }
    }
  }
  if (expected) {
    check(contents("a") == before, "a refused run changed a file", contents("a"));
    for (const std::string& word : words) {
      const Target made = target_of(word);
      // A file made through the link m is not taken back: the link's target is not the path.
      if (made.in_directory() && made.file != "a" && made.file != "m2") check(!exists(made.file), "a refused run left a file behind", word);
    }
  }
  reset_directory(words);
  return back_home();
}
