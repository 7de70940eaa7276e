#pragma once
// The bytes a terminal sends, as the key decoder reads them (key_decoder.h).

namespace rt {

// The bytes typed, with a timed wait and one byte of look-back.
class ByteSource {
 public:
  static constexpr int end_of_input = -1;
  static constexpr int timed_out = -2;

  virtual ~ByteSource() = default;
  // The next byte (0..255); waits at most `timeout_ms` (-1: without limit).
  virtual int next_byte(int timeout_ms) = 0;
  // Gives a byte back: the next next_byte returns it.
  virtual void unread(unsigned char byte) = 0;
};

}  // namespace rt
