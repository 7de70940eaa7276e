#pragma once
// What the console's entry knows of a program: its name and the words of its command line.

#include <string_view>

namespace rt {

// The exit code of a command line refused, or of a file it names that cannot be opened.
inline constexpr int usage_exit_code = 2;

struct ProgramInfo {
  std::string_view name;  // as in build/bin, e.g. "integral"
  std::string_view help;  // the --help text, UTF-8, Russian like the dialogue
  std::string_view help_english = {};  // the same in English, for any other locale; empty: `help` serves
  // The numbers of a sample run as typed on a command line ("2 0 1 0.001"). With it, the help
  // goes on with the exit codes every program shares and the forms of the command line.
  std::string_view example = {};
};

}  // namespace rt
