#pragma once
// The texts of the command line: the help, in the language of the messages, and the one-line
// reports on standard error, each ending with the usage.

#include <string>
#include <span>
#include <string_view>

#include "console/arguments.h"
#include "console/message_language.h"
#include "console/program_info.h"

namespace rt {

// What a part above the console adds to every program's command line, in one language: the lines
// of its options in the help, what else exit code 2 means (", or a file of ... not opened"), and
// its options in the usage ("[--trace FILE] [--plot FILE.svg]").
struct OptionWords {
  std::string_view help_lines;
  std::string_view usage_exit;
  std::string_view usage;
};

// Such a part's options with their words in both languages.
struct OptionGroup {
  std::span<const Option> options;
  OptionWords russian;
  OptionWords english;

  const OptionWords& in(Language language) const { return language == Language::russian ? russian : english; }
};

// The program's own help, then (for a program with an example) the exit codes every program
// shares and the forms of its command line, the options of each part `added` among them, in turn.
std::string help_text(const ProgramInfo& info, Language language, std::span<const OptionWords> added = {});

// "integral: unknown argument "-x"; usage: ..." and a line end; the usage names the options
// `added` too.
std::string usage_report(const ProgramInfo& info, Language language, Refusal refusal, std::string_view refused,
                         std::span<const OptionWords> added = {});

// The words of `text` (one paragraph, its blanks single) on lines within 80 columns, each line
// begun with `indent` blanks, a line end after the last; a word is never cut
// (a no-break space, U+00A0, keeps two words together and is written as a blank).
std::string wrapped(std::string_view text, std::size_t indent);

// "integral: " what failed ": " the reason, then `after` and a line end: every failure report.
std::string failure_report(const ProgramInfo& info, std::string_view what, std::string_view reason,
                           std::string_view after = {});

// "integral: cannot write the output: ", before strerror's reason (output_buffer.h).
std::string output_failure_words(const ProgramInfo& info, Language language);

// The numbers of the command line could not be made the input; `reason` is strerror's.
std::string input_failure_report(const ProgramInfo& info, Language language, std::string_view reason);

}  // namespace rt
