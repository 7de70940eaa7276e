/*
 * Carries a program from its command line to its exit code. The constructor prepares descriptors,
 * locale and signal handlers and parses the words; answer() then handles requests that need no
 * dialogue, or puts the command line's numbers in place of standard input; run() picks terminal or
 * stream input and runs the dialogue. answer() has to come before run(), because run() looks at
 * standard input to make that choice. Dialogue output goes through the process-wide buffer, while
 * reports are written directly to standard error.
 */
#include "console/program_entry.h"

#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "console/arguments.h"
#include "console/charset.h"
#include "console/command_line_help.h"
#include "console/command_line_words.h"
#include "console/message_language.h"
#include "console/output_buffer.h"
#include "console/screen_output.h"
#include "console/signals.h"
#include "console/standard_descriptors.h"
#include "console/standard_input.h"
#include "console/stream_input.h"
#include "console/terminal_input.h"
#include "console/terminal_modes.h"
#include "console/write_all.h"
#include "real/runtime_error.h"

namespace rt {

namespace {

// The location prints as two 16-bit halves in hex: code 6 at 0x00120034 gives "Runtime error 006
// at 0012:0034."
std::string error_report(const real::RuntimeError& error) {
  char report[64];
  std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.", error.code,
                static_cast<unsigned>(error.location >> 16), static_cast<unsigned>(error.location & 0xFFFF));
  return report;
}

void write_encoded(int fd, const OutputCharset& charset, std::string_view utf8) {
  std::string text;
  charset.encode(utf8, text);
  if (fd == STDOUT_FILENO) {
    output::write(text);
    output::flush();
  } else {
    const WriteUnderWay under_way;  // a report whole
    write_all(fd, text);            // nothing more to say when even this fails
  }
}

// Runs twice on a normal exit, from run() and again through atexit; the second time the buffer is
// empty and the modes are already restored, so it does nothing.
void end_of_process() {
  output::flush();
  restore_terminal();
}

int run_on(ConsoleInput& input, ScreenOutput& screen, const std::function<int(Console&)>& run) {
  Console console(input, screen);
  return run(console);
}

}  // namespace

// Other exception types pass through to the caller.
int run_reporting_errors(Console& console, const std::function<int()>& run) {
  try {
    return run();
  } catch (const real::RuntimeError& error) {
    console.write_text(error_report(error));
    console.write_line();
    return error.code;
  }
}

ProgramEntry::ProgramEntry(int argc, char** argv, const ProgramInfo& info, std::span<const OptionGroup> added)
    : info_(info), added_(added.begin(), added.end()) {
  reserve_standard_descriptors();  // before anything opens a file
  std::setlocale(LC_CTYPE, "");    // only the character set: numbers are never the locale's
  install_signal_handlers();       // SIGPIPE ignored before anything is written
  std::vector<Option> options;
  for (const OptionGroup& group : added_) options.insert(options.end(), group.options.begin(), group.options.end());
  words_ = command_line_words(argc, argv);
  arguments_ = parse_arguments(words_, options);
  language_ = message_language_of_environment();
  // Encoded now because the failure path only writes ready bytes; it needs the locale set above.
  std::string words;
  OutputCharset::from_locale().encode(output_failure_words(info, language_), words);
  output::set_failure_words(words);
}

std::vector<OptionWords> ProgramEntry::added_words() const {
  std::vector<OptionWords> words;
  for (const OptionGroup& group : added_) words.push_back(group.in(language_));
  return words;
}

void ProgramEntry::report(std::string_view utf8) const {
  write_encoded(STDERR_FILENO, OutputCharset::from_locale(), utf8);
}

std::optional<int> ProgramEntry::answer() {
  const OutputCharset charset = OutputCharset::from_locale();
  switch (arguments_.action) {
    case Action::dialogue:
      break;
    case Action::help:
      write_encoded(STDOUT_FILENO, charset, help_text(info_, language_, added_words()));
      return 0;
    case Action::version:
      write_encoded(STDOUT_FILENO, charset, std::string(info_.name) + " " + NUMERICS_VERSION + "\n");
      return 0;
    default:
      report(usage_report(info_, language_, arguments_.refusal, arguments_.refused, added_words()));
      return usage_exit_code;
  }
  // The numbers of the command line as standard input, before the console is chosen.
  if (arguments_.numbers.empty() || make_standard_input(input_lines(arguments_.numbers))) return std::nullopt;
  // Read before report(), whose own calls may change errno.
  const char* const reason = std::strerror(errno);
  report(input_failure_report(info_, language_, reason));
  return output::output_failure;
}

int ProgramEntry::run(const std::function<int(Console&)>& run) {
  std::atexit(end_of_process);  // also when something calls exit() on the way
  OutputCharset charset = OutputCharset::from_locale();
  const bool output_is_terminal = is_terminal(STDOUT_FILENO);
  // Asked before the charset is moved into the screen.
  const bool keys_are_utf8 = charset.is_utf8();  // a terminal's keys come in its character set
  ScreenOutput screen(std::move(charset), output_is_terminal);
  int code = 0;
  // Raw mode needs a terminal at both ends. With numbers on the command line, standard input is
  // already a pipe or a temporary file, so the stream branch runs; it also serves when raw mode is
  // refused.
  if (is_terminal(STDIN_FILENO) && output_is_terminal && enter_raw_mode(STDIN_FILENO)) {
    TerminalInput input(STDIN_FILENO, keys_are_utf8, screen);
    code = run_on(input, screen, run);
  } else {
    // Stops the terminal from echoing ^C itself, since the signal handler writes it.
    if (output_is_terminal) enter_quiet_interrupt_mode(STDOUT_FILENO);
    StreamInput input(STDIN_FILENO);
    code = run_on(input, screen, run);
  }
  // If this flush fails, the process ends with output_failure instead of `code`.
  end_of_process();
  return code;
}

}  // namespace rt
