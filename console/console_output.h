#pragma once
// The written side of a console: the program's UTF-8 text, in the order written.

#include <string_view>

namespace rt {

class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;

  // Blanks the screen in the current colours, cursor to the top left.
  virtual void clear_screen() = 0;
  virtual void text(std::string_view utf8) = 0;
  virtual void line_end() = 0;
  // Everything written goes out now: the console calls this before any wait for the user.
  virtual void flush() = 0;
};

}  // namespace rt
