#pragma once
// The texts of the command line: the help, in the language of the messages, and the one-line
// reports on standard error, each ending with the usage.

#include <string>
#include <string_view>

#include "arguments.h"
#include "message_language.h"
#include "program.h"

namespace rt {

// The program's own help, then (for a program with an example) the exit codes every program
// shares and the forms of its command line.
std::string help_text(const ProgramInfo& info, Language language);

// "integral: unknown argument "-x"; usage: ..." and a line end.
std::string usage_report(const ProgramInfo& info, Language language, Refusal refusal, std::string_view refused);

// The numbers of the command line could not be made the input; `reason` is strerror's.
std::string input_failure_report(const ProgramInfo& info, Language language, std::string_view reason);

// The files of --trace and --plot; `reason` is the file's path and strerror's text.
// Before the dialogue: a file that cannot be opened (the run does not start).
std::string file_failure_report(const ProgramInfo& info, Language language, std::string_view reason);
// During the run: the trace's first failed write (the run goes on without it).
std::string trace_failure_report(const ProgramInfo& info, Language language, std::string_view reason);
// After the run: the picture could not be written.
std::string picture_failure_report(const ProgramInfo& info, Language language, std::string_view reason);

}  // namespace rt
