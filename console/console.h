#pragma once
// The console every program's dialogue talks to: clear_screen, write_text, write_line,
// write_real, read_int, read_real, skip_line, read_key and key_pressed.
//
// It is made of a typed side (console_input.h: a plain stream, or a terminal's keys and line
// editor) and a written side (console_output.h: the screen or a stream). The number reading and
// skip_line are written here once, over the typed characters; so is the one rule of waiting:
// what has been written goes out before the console waits for the user.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_input.h"
#include "console/console_output.h"
#include "real/real.h"

namespace rt {

class Console {
 public:
  Console(ConsoleInput& input, ConsoleOutput& output) : input_(input), output_(output) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Blanks the screen in the current colours, cursor to the top left.
  void clear_screen() { output_.clear_screen(); }
  // Writes UTF-8 text at the cursor (converted to the console's character set).
  void write_text(std::string_view text) { output_.text(text); }
  // Ends the line.
  void write_line() { output_.line_end(); }
  // x in fixed point (real_text.h: format_fixed), written with write_text.
  void write_real(real::Real x, int width, int decimals);

  // The next typed number: blanks, tabs and line ends before it are skipped (reading new lines as
  // needed); it ends before the next blank, tab or line end, which stays unread. A number that
  // does not read, or the end of input, stops with runtime error 106.
  std::int16_t read_int();
  real::Real read_real();
  // Discards the rest of the typed line and its line end.
  void skip_line();

  // Waits for a key and consumes it, no echo. A key without a character gives 0, and its scan
  // code comes with the next read_key.
  int read_key();
  // True when a key waits; consumes nothing.
  bool key_pressed();

  // Not the dialogue's: another writer of whole lines on the same screen or stream (a trace on
  // standard error) writes next. What has been written goes out now; true when the cursor was left
  // inside a line, which the other writer then ends first.

 private:
  // The typed input as a stream of characters; a line end arrives as '\n', the end of input as -1.
  int peek_char();
  int next_char();
  // The next number's characters, at most `limit` + 1 of them (enough to tell it is too long).
  std::string read_token(std::size_t limit);

  ConsoleInput& input_;
  ConsoleOutput& output_;
};

}  // namespace rt
