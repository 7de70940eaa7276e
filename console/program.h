#pragma once
// The entry every program's main uses: prepares the console (a terminal or plain streams), runs
// the dialogue, turns a runtime error into its report and exit code, and restores the terminal on
// every way out.

#include <functional>
#include <optional>
#include <string_view>

#include "arguments.h"
#include "console.h"
#include "message_language.h"

namespace rt {

// The exit code of a command line refused, or of a file it names that cannot be opened.
inline constexpr int usage_exit_code = 2;

// A program's dialogue: returns its exit code (0, or 1 where it stops without the result it was
// asked for); a failure inside it is a RuntimeError (runtime_error.h).
using Dialogue = int (*)(Console&);

struct ProgramInfo {
  std::string_view name;  // as in build/bin, e.g. "integral"
  std::string_view help;  // the --help text, UTF-8, Russian like the dialogue
  std::string_view help_english = {};  // the same in English, for any other locale; empty: `help` serves
  // The numbers of a sample run as typed on a command line ("2 0 1 0.001"). With it, the help
  // goes on with the exit codes every program shares and the forms of the command line.
  std::string_view example = {};
};

// Runs the dialogue on the console and returns the exit code: the dialogue's own, or the code of
// a runtime error after its report ("Runtime error NNN at HHHH:LLLL." and a line end).
int run_dialogue(Console& console, Dialogue dialogue);

// main: `return rt::run_program(argc, argv, info, dialogue);` Handles --help (-h) and --version;
// numbers on the command line become the dialogue's input, one to a line (arguments.h).
int run_program(int argc, char** argv, const ProgramInfo& info, Dialogue dialogue);

// run_program in its steps, for an entry that does more around the dialogue with the options
// of the command line (one that opens the files of --trace and --plot first):
//
//   ProgramEntry entry(argc, argv, info);
//   if (const auto code = entry.answer()) return *code;
//   ... entry.arguments().options ...
//   return entry.run([&](Console& console) { return dialogue(console, ...); });
class ProgramEntry {
 public:
  // The locale's character set taken, the signal handlers installed, the command line read.
  ProgramEntry(int argc, char** argv, const ProgramInfo& info);

  // The exit code when the command line is answered without a dialogue: --help, --version, a
  // usage error, or numbers that cannot be made the input (after its report); nullopt when the
  // dialogue is to run.
  std::optional<int> answer();

  const Arguments& arguments() const { return arguments_; }
  const ProgramInfo& info() const { return info_; }
  Language language() const { return language_; }

  // A report on standard error (UTF-8 given), in the locale's character set.
  void report(std::string_view utf8) const;

  // Runs the dialogue on the console (the terminal, or plain streams), a runtime error turned
  // into its report and exit code, and restores the terminal; the exit code.
  int run(const std::function<int(Console&)>& dialogue);

 private:
  const ProgramInfo& info_;
  Arguments arguments_;
  Language language_;
};

}  // namespace rt
