#pragma once
// The console on a terminal in raw mode (terminal_modes.h): our own echo and line editing
// (line_editor.h), keys read whole (key_decoder.h), output through the buffer.

#include <string>

#include "charset.h"
#include "screen_output.h"
#include "terminal_input.h"

namespace rt {

class TerminalConsole : public ScreenConsole {
 public:
  // `input_fd`: the terminal, already in raw mode; the screen is standard output.
  TerminalConsole(int input_fd, OutputCharset charset);

  int read_key() override;
  bool key_pressed() override;

 protected:
  int peek_char() override;
  int next_char() override;

 private:
  void edit_line();

  TerminalInput input_;
  std::string line_;  // the edited line and its '\n', taken character by character
  std::size_t taken_ = 0;
  bool input_ended_ = false;
  int pending_scan_code_ = -1;
};

}  // namespace rt
