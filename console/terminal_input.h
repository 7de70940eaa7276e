#pragma once
// The typed side of a console on a terminal in raw mode (terminal_modes.h): keys read whole
// (key_decoder.h), lines edited and echoed by our own line editor (line_editor.h) on the screen
// (screen_output.h). A change of the window's size, and a continue after a stop, that come while
// it waits for a key (signals.h): the new width is taken, and after a continue the cursor's line
// is written again.
//
// Pasted text, which the terminal marks (bracketed paste: terminal_modes.h), is only ever read
// as typed lines, as a pipe reads the same text: its characters go into the line whatever its
// length, its line ends (CR, LF, CR LF) end lines, and its editing and control keys are refused.
// A key wait while pasted text is still unread returns at once without taking any of it, as on
// a pipe, and a paste that comes during a wait ends the wait the same way. Keys typed by hand,
// also ahead of a prompt, are read as before; so is everything on a terminal that marks nothing.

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
  // Inside a paste: false once the paste's end mark comes next (which it takes), true when pasted
  // text is still to be read.
  bool paste_continues();

  TerminalBytes bytes_;
  bool utf8_;
  ScreenOutput& screen_;
  std::string line_;  // the edited line and its '\n', taken character by character
  std::size_t taken_ = 0;
  bool input_ended_ = false;
  int pending_scan_code_ = -1;
  bool pasting_ = false;  // after a paste's start mark, before its end mark
};

}  // namespace rt
