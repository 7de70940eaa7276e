#pragma once
// The console every program's dialogue talks to: the ten operations of a run.
//
// Implementations: a real terminal (raw mode, our own echo and line editing, keys), plain streams
// (pipes and files: no echo, key waits return at once) and a scripted in-memory console for tests.
// The number reading and skip_line are written once, here, over the typed input as a stream of
// characters that each implementation provides.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "real.h"

namespace rt {

class Console {
 public:
  virtual ~Console() = default;

  // Blanks the screen in the current colours, cursor to the top left.
  virtual void clear_screen() = 0;
  // Writes UTF-8 text at the cursor (converted to the console's character set).
  virtual void write_text(std::string_view text) = 0;
  // Ends the line.
  virtual void write_line() = 0;
  // x in fixed point (real_text.h: format_fixed), written with write_text.
  void write_real(Real x, int width, int decimals);

  // The next typed number: blanks, tabs and line ends before it are skipped (reading new lines as
  // needed); it ends before the next blank, tab or line end, which stays unread. A number that
  // does not read, or the end of input, stops with runtime error 106.
  std::int16_t read_int();
  Real read_real();
  // Discards the rest of the typed line and its line end.
  void skip_line();

  // Waits for a key and consumes it, no echo. A key without a character gives 0, and its scan
  // code comes with the next read_key.
  virtual int read_key() = 0;
  // True when a key waits; consumes nothing.
  virtual bool key_pressed() = 0;

 protected:
  // The typed input as a stream of characters; a line end arrives as '\n', the end of input as -1.
  // A terminal edits and echoes a whole line before its first character is taken.
  virtual int peek_char() = 0;
  virtual int next_char() = 0;

 private:
  // The next number's characters, at most `limit` + 1 of them (enough to tell it is too long).
  std::string read_token(std::size_t limit);
};

}  // namespace rt
