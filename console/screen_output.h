#pragma once
// The written side of a console: UTF-8 text converted to the terminal's character set and put in
// the output buffer, with the cursor's column kept (the line editor starts from it).

#include <string>
#include <string_view>

#include "charset.h"
#include "console.h"

namespace rt {

class ScreenOutput {
 public:
  ScreenOutput(OutputCharset charset, bool to_terminal) : charset_(std::move(charset)), to_terminal_(to_terminal) {}

  // Blanks the screen in the current colours, cursor to the top left; nothing when standard
  // output is not a terminal.
  void clear_screen();
  void text(std::string_view utf8);
  void line_end();
  // Bytes already meant for the terminal (the echo of typed keys), and where they leave the cursor.
  void echo(std::string_view bytes);
  void moved_to(int column) { column_ = column; }
  void echoed_line_end();
  // The text of the cursor's line written again from its start, the rest of the row erased (the
  // screen after a stop may show anything there); the column stays.
  void rewrite_line();

  int column() const { return column_; }
  bool input_is_utf8() const { return charset_.is_utf8(); }

 private:
  void write_converted(std::string_view utf8);

  OutputCharset charset_;
  bool to_terminal_;
  int column_ = 0;
  std::string line_;       // the text written since the cursor's line began (UTF-8)
  std::string converted_;  // kept between writes: no allocation once it has grown
};

// A console that writes through a ScreenOutput: the terminal and the stream consoles.
class ScreenConsole : public Console {
 public:
  void clear_screen() override { screen_.clear_screen(); }
  void write_text(std::string_view text) override { screen_.text(text); }
  void write_line() override { screen_.line_end(); }

 protected:
  ScreenConsole(OutputCharset charset, bool to_terminal) : screen_(std::move(charset), to_terminal) {}

  ScreenOutput screen_;
};

}  // namespace rt
