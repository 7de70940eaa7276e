#pragma once
// The entry every program's main uses: prepares the console (a terminal or plain streams), runs
// the dialogue, turns a runtime error into its report and exit code, and restores the terminal on
// every way out.

#include <string_view>

#include "console.h"

namespace rt {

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

}  // namespace rt
