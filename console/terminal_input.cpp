#include "console/terminal_input.h"

#include <string_view>

#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/signals.h"
#include "console/terminal_modes.h"

namespace rt {

namespace {

// While a program polls key_pressed in a loop, each call sleeps this long when no key waits.
constexpr int key_poll_ms = 20;

}  // namespace

int TerminalInput::held_char() { return taken_ < line_.size() ? static_cast<unsigned char>(line_[taken_]) : -1; }

bool TerminalInput::read_more() {
  if (input_ended_) return false;
  take_terminal_events();  // from before this line: its prompt was written after them
  LineEditor editor(screen_.column(), terminal_columns());
  std::string echo;
  Key key;
  bool over = false;
  while (!over) {
    if (!bytes_.wait_for_byte()) {
      // A new width, or a continue after a stop: the screen may show anything on the line.
      const TerminalEvents events = take_terminal_events();
      editor.resize(terminal_columns());
      if (events.continued) {
        screen_.rewrite_line();
        echo.clear();
        editor.show_line(echo);
        screen_.echo(echo);
      }
      continue;
    }
    key = read_key_from(bytes_, utf8_);
    if (key.kind == Key::Kind::paste_start || key.kind == Key::Kind::paste_end) {
      pasting_ = key.kind == Key::Kind::paste_start;
      continue;
    }
    if (pasting_) {
      const bool text = key.kind == Key::Kind::character || key.kind == Key::Kind::control ||
                        key.kind == Key::Kind::enter || key.kind == Key::Kind::end_of_input;
      if (!text) continue;  // no editing inside a paste
      if (key.text == "\r") {  // CR LF is one line end, as on a pipe
        const int next = bytes_.next_byte(key_sequence_timeout_ms);
        if (next >= 0 && next != '\n') bytes_.unread(static_cast<unsigned char>(next));
      }
    }
    echo.clear();
    over = editor.apply(key, echo, pasting_);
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
  return !line_.empty();
}

bool TerminalInput::paste_continues() {
  if (!pasting_) return false;
  static constexpr std::string_view end_mark = "\x1b[201~";
  for (std::size_t matched = 0; matched < end_mark.size(); ++matched) {
    const int byte = bytes_.next_byte(-1);
    if (byte == end_mark[matched]) continue;
    // Pasted text: all of it given back, the first byte to come first.
    if (byte >= 0) bytes_.unread(static_cast<unsigned char>(byte));
    for (std::size_t i = matched; i > 0; --i) bytes_.unread(static_cast<unsigned char>(end_mark[i - 1]));
    return byte >= 0 || matched > 0;
  }
  pasting_ = false;
  return false;
}

int TerminalInput::read_key() {
  if (pending_scan_code_ >= 0) {
    const int code = pending_scan_code_;
    pending_scan_code_ = -1;
    return code;
  }
  constexpr int enter = '\r';  // what a key wait gives on a pipe
  if (paste_continues()) return enter;
  take_terminal_events();  // from before this wait: its text was written after them
  while (true) {
    if (!bytes_.wait_for_byte()) {
      if (take_terminal_events().continued) screen_.rewrite_line();
      continue;
    }
    const Key key = read_key_from(bytes_, utf8_);
    if (key.kind == Key::Kind::paste_start || key.kind == Key::Kind::paste_end) {
      pasting_ = key.kind == Key::Kind::paste_start;
      if (paste_continues()) return enter;  // an empty paste is no key
      continue;
    }
    if (const auto code = key_code(key)) {
      pending_scan_code_ = code->scan_code;
      return code->code;
    }
  }
}

bool TerminalInput::key_pressed() {
  return pending_scan_code_ >= 0 || paste_continues() || bytes_.byte_waiting(key_poll_ms);
}

}  // namespace rt
