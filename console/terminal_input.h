#pragma once
// The typed side of a console on a terminal in raw mode (terminal_modes.h): keys read whole
// (key_decoder.h), lines edited and echoed by our own line editor (line_editor.h) on the screen
// (screen_output.h). A change of the window's size, and a continue after a stop, that come while
// it waits for a key (signals.h): the new width is taken, and after a continue the cursor's line
// is written again.

#include <string>

#include "console/console_input.h"
#include "console/screen_output.h"
#include "console/terminal_bytes.h"

namespace rt {

class TerminalInput : public ConsoleInput {
 public:
  // `fd`: the terminal, already in raw mode; `utf8`: it sends UTF-8 (else one byte is one
  // character); the echo goes to `screen`, standard output.
  TerminalInput(int fd, bool utf8, ScreenOutput& screen) : bytes_(fd), utf8_(utf8), screen_(screen) {}

  int held_char() override;
  void take_char() override { ++taken_; }
  bool read_more() override;
  int read_key() override;
  bool key_pressed() override;

 private:
  TerminalBytes bytes_;
  bool utf8_;
  ScreenOutput& screen_;
  std::string line_;  // the edited line and its '\n', taken character by character
  std::size_t taken_ = 0;
  bool input_ended_ = false;
  int pending_scan_code_ = -1;
};

}  // namespace rt
