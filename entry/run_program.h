#pragma once
// The one entry of every program: its main is
//
//   int main(int argc, char** argv) {
//     return entry::run_program(argc, argv, texts.program, texts.function, dialogue);
//   }
//
// and a test or a fuzzer runs a dialogue on a console of its own through run_dialogue, the step
// that run_program takes once the console is chosen.

#include "console/console.h"
#include "console/program_info.h"
#include "expression/function.h"
#include "expression/function_option.h"
#include "recording/recording.h"

namespace entry {

// A program's dialogue: returns its exit code (0, or 1 where it stops without the result it was
// asked for); a failure inside it is a RuntimeError (real/runtime_error.h). It records its run
// in `record` (nothing, unless --trace or --plot asked for it), and computes with `function`
// where one was given (--function), with its own otherwise.
using Dialogue = int (*)(rt::Console& console, recording::Recording& record, const expression::Function& function);

// In turn: the command line read (the console's options, --trace, --plot and --function) and
// answered (--help, --version, a usage error: the exit code without a run); the function given
// compiled over the variables of `function` (a text refused, or a function given to a program
// that takes none: exit 2, nothing on standard output); the files of --trace and --plot opened
// and checked (one refused: exit 2, nothing on standard output, no file changed); the console
// chosen; run_dialogue on it; the terminal restored. The exit code.
int run_program(int argc, char** argv, const rt::ProgramInfo& info, const expression::FunctionInfo& function,
                Dialogue dialogue);

// The dialogue on the console, a runtime error turned into its report and exit code, then the
// recording finished.
int run_dialogue(rt::Console& console, Dialogue dialogue, recording::Recording record = {},
                 const expression::Function& function = {});

}  // namespace entry
