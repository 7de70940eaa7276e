#pragma once
// The bytes typed at a terminal in raw mode, read one at a time so that the keys not yet taken
// stay with the terminal (and with the shell after the program ends).

#include <string>

#include "console/byte_source.h"

namespace rt {

class TerminalBytes : public ByteSource {
 public:
  explicit TerminalBytes(int fd) : fd_(fd) {}

  int next_byte(int timeout_ms) override;
  void unread(unsigned char byte) override { given_back_.push_back(static_cast<char>(byte)); }

  // True when a byte can be read without waiting; waits at most `timeout_ms` for one. Reads nothing.
  bool byte_waiting(int timeout_ms);
  // Waits until a byte can be read (true) or a terminal event comes first (false: signals.h),
  // also one that came just before the wait. Reads nothing.
  bool wait_for_byte();

 private:
  int fd_;
  std::string given_back_;  // the last one is the next
};

}  // namespace rt
