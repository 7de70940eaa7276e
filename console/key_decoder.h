#pragma once
// Keys from the bytes a terminal sends: a character (UTF-8, or one byte of a single-byte set),
// Enter, Backspace, Esc, a control byte, or a key without a character (arrows, function keys),
// which a terminal sends as an escape sequence. A lone Esc is told from the start of a sequence
// by a short wait for the next byte.

#include <optional>
#include <string>

#include "console/byte_source.h"

namespace rt {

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
    paste_start,  // the marks of bracketed paste around pasted text: "ESC [ 200 ~", "ESC [ 201 ~"
    paste_end,
  };
  Kind kind = Kind::ignored;
  char32_t code = 0;
  std::string text;  // enter: the byte, CR or LF
};

// How long a key's further bytes may take to arrive: longer than a terminal needs to send one
// sequence, short enough that a lone Esc feels immediate.
constexpr int key_sequence_timeout_ms = 60;

// Reads one whole key. `utf8`: the terminal sends UTF-8 (else one byte is one character).
Key read_key_from(ByteSource& bytes, bool utf8);

// What a console's read_key gives for a key: its code (its character's, or Enter's 13, Esc's 27,
// a control byte), or for a key without a character 0, and its scan code with the next read_key.
// Ctrl-@ is 0 and then 3, as on a PC keyboard; the end of input gives Enter (no key is left to
// wait for). Nothing for a key read_key passes over, the marks of a paste among them.
struct KeyCode {
  int code = 0;
  int scan_code = -1;  // -1: none follows
};
std::optional<KeyCode> key_code(const Key& key);

}  // namespace rt
