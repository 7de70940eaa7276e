#pragma once
// The written side of a console on standard output, a terminal or not: UTF-8 text converted to
// the terminal's character set and put in the output buffer (output_buffer.h), with the cursor's
// column and the text of its line kept (the line editor starts from them).

#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/console_output.h"

namespace rt {

class ScreenOutput : public ConsoleOutput {
 public:
  ScreenOutput(OutputCharset charset, bool to_terminal) : charset_(std::move(charset)), to_terminal_(to_terminal) {}

  // Nothing when standard output is not a terminal (the column starts again all the same).
  void clear_screen() override;
  void text(std::string_view utf8) override;
  void line_end() override;
  void flush() override;

  // The echo of typed keys, bytes already meant for the terminal: written at once. The cursor's
  // column is then told by moved_to, or by echoed_line_end after the echo of Enter.
  void echo(std::string_view bytes);
  void moved_to(int column) { column_ = column; }
  void echoed_line_end();
  // The text of the cursor's line written again from its start, the rest of the row erased (the
  // screen after a stop may show anything there), at once; the column stays.
  void rewrite_line();

  int column() const { return column_; }

 private:
  void write_converted(std::string_view utf8);

  OutputCharset charset_;
  bool to_terminal_;
  int column_ = 0;
  std::string line_;       // the text written since the cursor's line began (UTF-8)
  std::string converted_;  // kept between writes: no allocation once it has grown
};

}  // namespace rt
