#pragma once
// Keys from the bytes a terminal sends: a character (UTF-8, or one byte of a single-byte set),
// Enter, Backspace, Esc, a control byte, or a key without a character (arrows, function keys),
// which a terminal sends as an escape sequence. A lone Esc is told from the start of a sequence
// by a short wait for the next byte.

#include <string>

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

struct Key {
  enum class Kind {
    character,  // text: its bytes, code: its code point (its byte in a single-byte set)
    enter,      // CR or LF
    backspace,  // DEL or ^H
    escape,
    control,    // code: the control byte (Tab included)
    special,    // code: its PC scan code (up 72, F1 59, ...)
    ignored,    // an escape sequence of a key we do not know, or a malformed character
    end_of_input,
  };
  Kind kind = Kind::ignored;
  char32_t code = 0;
  std::string text;
};

// How long a key's further bytes may take to arrive: longer than a terminal needs to send one
// sequence, short enough that a lone Esc feels immediate.
constexpr int key_sequence_timeout_ms = 60;

// Reads one whole key. `utf8`: the terminal sends UTF-8 (else one byte is one character).
Key read_key_from(ByteSource& bytes, bool utf8);

}  // namespace rt
