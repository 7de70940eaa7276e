#include "terminal_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "line_editor.h"
#include "output_buffer.h"
#include "signals.h"

namespace rt {

namespace {

// While a program polls key_pressed in a loop, each call sleeps this long when no key waits.
constexpr int key_poll_ms = 20;

int screen_width() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

TerminalConsole::TerminalConsole(int input_fd, OutputCharset charset)
    : ScreenConsole(std::move(charset), true), input_(input_fd) {}

int TerminalConsole::read_key() {
  if (pending_scan_code_ >= 0) {
    const int code = pending_scan_code_;
    pending_scan_code_ = -1;
    return code;
  }
  output::flush();
  take_terminal_events();  // before this wait: its text was written after them
  while (true) {
    if (!input_.wait_for_byte()) {
      if (take_terminal_events().continued) {
        screen_.rewrite_line();
        output::flush();
      }
      continue;
    }
    const Key key = read_key_from(input_, screen_.input_is_utf8());
    switch (key.kind) {
      case Key::Kind::character:
      case Key::Kind::enter:
      case Key::Kind::backspace:
      case Key::Kind::escape:
        return static_cast<int>(key.code);
      case Key::Kind::control:
        if (key.code != 0) return static_cast<int>(key.code);
        pending_scan_code_ = 3;  // Ctrl-@ on a PC keyboard
        return 0;
      case Key::Kind::special:
        pending_scan_code_ = static_cast<int>(key.code);
        return 0;
      case Key::Kind::ignored:
        continue;
      case Key::Kind::end_of_input:
        return '\r';  // no terminal left to wait on
    }
  }
}

bool TerminalConsole::key_pressed() {
  if (pending_scan_code_ >= 0) return true;
  output::flush();
  return input_.byte_waiting(key_poll_ms);
}

int TerminalConsole::peek_char() {
  if (taken_ == line_.size()) {
    if (input_ended_) return -1;
    edit_line();
    if (line_.empty()) return -1;
  }
  return static_cast<unsigned char>(line_[taken_]);
}

int TerminalConsole::next_char() {
  const int c = peek_char();
  if (c >= 0) ++taken_;
  return c;
}

void TerminalConsole::edit_line() {
  take_terminal_events();  // before this line: its prompt was written after them
  LineEditor editor(screen_.column(), screen_width());
  std::string echo;
  Key key;
  bool over = false;
  while (!over) {
    output::flush();
    if (!input_.wait_for_byte()) {
      // A new width, or a continue after a stop: the screen may show anything on the line.
      const TerminalEvents events = take_terminal_events();
      editor.resize(screen_width());
      if (events.continued) {
        screen_.rewrite_line();
        echo.clear();
        editor.show_line(echo);
        screen_.echo(echo);
      }
      continue;
    }
    key = read_key_from(input_, screen_.input_is_utf8());
    echo.clear();
    over = editor.apply(key, echo);
    screen_.echo(echo);
  }
  line_ = editor.line();
  taken_ = 0;
  if (key.kind == Key::Kind::enter) {
    line_ += '\n';
    screen_.echoed_line_end();
  } else {
    input_ended_ = true;
    screen_.moved_to(screen_.column() + static_cast<int>(editor.length()));
  }
}

}  // namespace rt
