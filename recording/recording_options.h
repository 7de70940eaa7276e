#pragma once
// The options that ask for a recording, --trace FILE (with --trace-format hex) and --plot
// FILE.svg, as every program's command line takes them: their entries in the option table, their
// lines in the help, and the reports of their files' failures, in the language of the messages.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/arguments.h"
#include "console/command_line_help.h"
#include "console/message_language.h"
#include "console/program_info.h"
#include "recording/output_file.h"

namespace recording {

inline constexpr rt::Option option_table[] = {
    {"--trace", rt::Action::dialogue, true, true},         // FILE: every step of the method, as CSV
    {"--plot", rt::Action::dialogue, true, true},          // FILE.svg: a picture of the run
    {"--trace-format", rt::Action::dialogue, true, true},  // decimal (the default) or hex
};

// The value of the last --trace-format among the options when it is no form the trace knows.
std::optional<std::string_view> unknown_trace_format(std::span<const rt::GivenOption> options);

// The table with its words, as the program entry adds it to the console's options.
extern const rt::OptionGroup options;

// Before the dialogue: a file refused (the run does not start).
std::string file_refusal_report(const rt::ProgramInfo& info, rt::Language language, const FileRefusal& refusal);
// `reason` is the file's path and strerror's text.
// During the run: the trace's first failed write, with the rows it holds (the run goes on
// without it).
std::string trace_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason,
                                 std::int64_t rows);
// After the run: the picture could not be written.
std::string picture_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason);

}  // namespace recording
