#pragma once
// The steps of a program's start and end that are the console's: the character set, the signal
// handlers and the command line taken (with the options a part above the console adds), the
// command line answered (--help, --version, a usage error), then the console chosen (a terminal
// or plain streams), a run on it, and the terminal restored on every way out. The one entry of
// the programs (entry/run_program.h) is made of them.

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/arguments.h"
#include "console/command_line_help.h"
#include "console/console.h"
#include "console/message_language.h"
#include "console/program_info.h"

namespace rt {

class ProgramEntry {
 public:
  // The locale's character set taken, the signal handlers installed, the command line read
  // against the console's options and those of each group `added` (the help lists them in turn).
  ProgramEntry(int argc, char** argv, const ProgramInfo& info, std::span<const OptionGroup> added);

  // The exit code when the command line is answered without a run: --help, --version, a usage
  // error, or numbers that cannot be made the input (after its report); nullopt when the run is
  // to start.
  std::optional<int> answer();

  const Arguments& arguments() const { return arguments_; }
  const ProgramInfo& info() const { return info_; }
  Language language() const { return language_; }

  // A report on standard error (UTF-8 given), in the locale's character set.
  void report(std::string_view utf8) const;

  // The added groups' words in the language of the messages, in turn: for the help and the usage.
  std::vector<OptionWords> added_words() const;

  // Runs `run` on the console (the terminal, or plain streams) and restores the terminal; its
  // exit code.
  int run(const std::function<int(Console&)>& run);

 private:
  const ProgramInfo& info_;
  std::vector<OptionGroup> added_;
  std::vector<const char*> words_;  // the command line after the program's name
  Arguments arguments_;
  Language language_;
};

// `run`'s exit code, or after a runtime error inside it its report on the console
// ("Runtime error NNN at HHHH:LLLL." and a line end) and the error's code.
int run_reporting_errors(Console& console, const std::function<int()>& run);

}  // namespace rt
