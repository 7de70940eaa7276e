#pragma once
// The console on plain streams (a pipe or a file as standard input): no echo and no editing,
// the bytes are the input (CR LF and a lone CR are line ends); the key waits neither block nor
// consume anything (read_key gives Enter, key_pressed true), so a file of numbers drives a
// program to its end. Input is read through a fixed buffer: a huge line costs no memory.

#include <cstddef>

#include "charset.h"
#include "screen_output.h"

namespace rt {

class StreamConsole : public ScreenConsole {
 public:
  StreamConsole(int input_fd, OutputCharset charset, bool output_is_terminal);

  int read_key() override;
  bool key_pressed() override;

 protected:
  int peek_char() override;
  int next_char() override;

 private:
  // Reads more input after the bytes not yet taken; false at the end of input.
  bool fill();

  int fd_;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
};

}  // namespace rt
