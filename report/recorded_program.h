#pragma once
// The entry of a program whose dialogue records its run: rt::run_program with the options
// --trace FILE and --plot FILE.svg, whose files are opened before the dialogue starts (one that
// cannot be is reported on standard error, exit code 2, nothing on standard output).
//
//   int main(int argc, char** argv) { return report::run_program(argc, argv, info, dialogue); }

#include "console.h"
#include "program.h"
#include "recording.h"

namespace report {

using RecordedDialogue = int (*)(rt::Console&, Recording&);

int run_program(int argc, char** argv, const rt::ProgramInfo& info, RecordedDialogue dialogue);

}  // namespace report
