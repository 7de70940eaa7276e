#pragma once
// The one entry of every program: its main is
//
//   int main(int argc, char** argv) { return entry::run_program(argc, argv, texts.program, dialogue); }
//
// and a test or a fuzzer runs a dialogue on a console of its own through run_dialogue, the step
// that run_program takes once the console is chosen.

#include "console/console.h"
#include "console/program_info.h"
#include "recording/recording.h"

namespace entry {

// A program's dialogue: returns its exit code (0, or 1 where it stops without the result it was
// asked for); a failure inside it is a RuntimeError (real/runtime_error.h). It records its run
// in `record` (nothing, unless --trace or --plot asked for it).
using Dialogue = int (*)(rt::Console& console, recording::Recording& record);

// In turn: the command line read (the console's options, --trace and --plot) and answered
// (--help, --version, a usage error: the exit code without a run); the files of --trace and
// --plot opened and checked (one refused: exit 2, nothing on standard output, no file changed);
// the console chosen; run_dialogue on it; the terminal restored. The exit code.
int run_program(int argc, char** argv, const rt::ProgramInfo& info, Dialogue dialogue);

// The dialogue on the console, a runtime error turned into its report and exit code, then the
// recording finished.
int run_dialogue(rt::Console& console, Dialogue dialogue, recording::Recording record = {});

}  // namespace entry
