#pragma once
// The typed side of a console on a plain stream (a pipe or a file as standard input): no echo
// and no editing, the bytes are the input, CR LF and a lone CR line ends like LF. The key waits
// neither block nor consume anything (read_key gives Enter, key_pressed true), so a file of
// numbers drives a program to its end. Input is read through a fixed buffer: a huge line costs no
// memory.

#include <cstddef>

#include "console/console_input.h"

namespace rt {

class StreamInput : public ConsoleInput {
 public:
  explicit StreamInput(int fd) : fd_(fd) {}

  int held_char() override;
  void take_char() override { ++begin_; }
  bool read_more() override;
  int read_key() override { return '\r'; }
  bool key_pressed() override { return true; }

 private:
  int fd_;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
};

}  // namespace rt
