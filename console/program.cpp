#include "program.h"

#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "arguments.h"
#include "charset.h"
#include "command_line_help.h"
#include "message_language.h"
#include "output_buffer.h"
#include "runtime_error.h"
#include "screen_output.h"
#include "signals.h"
#include "standard_input.h"
#include "stream_input.h"
#include "terminal_input.h"
#include "terminal_modes.h"
#include "write_all.h"

namespace rt {

namespace {

constexpr int usage_exit_code = 2;

std::string error_report(const RuntimeError& error) {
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
    write_all(fd, text);  // nothing more to say when even this fails
  }
}

// --help, --version, or the usage for a refused command line; the exit code.
int answer_arguments(const Arguments& arguments, const ProgramInfo& info, const OutputCharset& charset) {
  const Language language = message_language_of_environment();
  switch (arguments.action) {
    case Action::help:
      write_encoded(STDOUT_FILENO, charset, help_text(info, language));
      return 0;
    case Action::version:
      write_encoded(STDOUT_FILENO, charset, std::string(info.name) + " " + NUMERICS_VERSION + "\n");
      return 0;
    default:
      write_encoded(STDERR_FILENO, charset, usage_report(info, language, arguments.refusal, arguments.refused));
      return usage_exit_code;
  }
}

// The numbers of the command line as standard input, before the console is chosen; false after
// the report when that cannot be done.
bool take_numbers_as_input(const Arguments& arguments, const ProgramInfo& info, const OutputCharset& charset) {
  if (arguments.numbers.empty() || make_standard_input(input_lines(arguments.numbers))) return true;
  const char* const reason = std::strerror(errno);
  write_encoded(STDERR_FILENO, charset, input_failure_report(info, message_language_of_environment(), reason));
  return false;
}

void end_of_process() {
  output::flush();
  restore_terminal();
}

int run_on(ConsoleInput& input, ScreenOutput& screen, Dialogue dialogue) {
  Console console(input, screen);
  return run_dialogue(console, dialogue);
}

}  // namespace

int run_dialogue(Console& console, Dialogue dialogue) {
  try {
    return dialogue(console);
  } catch (const RuntimeError& error) {
    console.write_text(error_report(error));
    console.write_line();
    return error.code;
  }
}

int run_program(int argc, char** argv, const ProgramInfo& info, Dialogue dialogue) {
  std::setlocale(LC_CTYPE, "");  // only the character set: numbers are never the locale's
  OutputCharset charset = OutputCharset::from_locale();
  install_signal_handlers();  // SIGPIPE ignored before anything is written
  const Arguments arguments = parse_arguments(std::span(argv + 1, static_cast<std::size_t>(argc > 1 ? argc - 1 : 0)));
  if (arguments.action != Action::dialogue) return answer_arguments(arguments, info, charset);
  if (!take_numbers_as_input(arguments, info, charset)) return output::output_failure;

  std::atexit(end_of_process);  // also when something calls exit() on the way
  const bool output_is_terminal = isatty(STDOUT_FILENO) == 1;
  const bool keys_are_utf8 = charset.is_utf8();  // a terminal's keys come in its character set
  ScreenOutput screen(std::move(charset), output_is_terminal);
  int code = 0;
  if (isatty(STDIN_FILENO) == 1 && output_is_terminal && enter_raw_mode(STDIN_FILENO)) {
    TerminalInput input(STDIN_FILENO, keys_are_utf8, screen);
    code = run_on(input, screen, dialogue);
  } else {
    if (output_is_terminal) enter_quiet_interrupt_mode(STDOUT_FILENO);
    StreamInput input(STDIN_FILENO);
    code = run_on(input, screen, dialogue);
  }
  end_of_process();
  return code;
}

}  // namespace rt
