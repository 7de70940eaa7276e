/*
 * Turns a terminal's bytes into keys, and keys into the codes a console returns. read_key_from
 * sorts on the first byte; only ESC, or in UTF-8 a byte from 0x80 up, makes it read further, each
 * further byte under the key timeout. What is cut short or unknown becomes an ignored key rather
 * than an error. A byte that cannot belong to the sequence or character begun is mostly handed
 * back with unread, so that it starts the next key. key_code works on the finished key alone and
 * reads nothing.
 */
#include "console/key_decoder.h"

#include <algorithm>

#include "console/charset.h"

namespace rt {

namespace {

using Kind = Key::Kind;

Key key(Kind kind, char32_t code = 0) { return Key{kind, code, {}}; }

Key character(char32_t code, std::string text) { return Key{Kind::character, code, std::move(text)}; }

// The PC scan codes of the keys without a character.
namespace scan {
constexpr char32_t f1 = 59, f11 = 133, f12 = 134;
constexpr char32_t home = 71, up = 72, page_up = 73, left = 75, centre = 76, right = 77, end = 79, down = 80,
                   page_down = 81, insert = 82, del = 83, back_tab = 15;
}  // namespace scan

// The final letter of "ESC [ ... X" or "ESC O X".
Key letter_key(int letter) {
  switch (letter) {
    case 'A': return key(Kind::special, scan::up);
    case 'B': return key(Kind::special, scan::down);
    case 'C': return key(Kind::special, scan::right);
    case 'D': return key(Kind::special, scan::left);
    case 'E': return key(Kind::special, scan::centre);
    case 'H': return key(Kind::special, scan::home);
    case 'F': return key(Kind::special, scan::end);
    case 'Z': return key(Kind::special, scan::back_tab);
    case 'P':
    case 'Q':
    case 'R':
    // F1 to F4 have consecutive scan codes, as P to S are consecutive letters: 'R' gives 59 + 2 =
    // 61, F3.
    case 'S': return key(Kind::special, scan::f1 + static_cast<char32_t>(letter - 'P'));
    default: return key(Kind::ignored);
  }
}

// "ESC [ n ~" (with optional modifiers after a ';').
Key numbered_key(int number) {
  switch (number) {
    case 1:
    case 7: return key(Kind::special, scan::home);
    case 2: return key(Kind::special, scan::insert);
    case 3: return key(Kind::special, scan::del);
    case 4:
    case 8: return key(Kind::special, scan::end);
    case 5: return key(Kind::special, scan::page_up);
    case 6: return key(Kind::special, scan::page_down);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return key(Kind::special, scan::f1 + static_cast<char32_t>(number - 11));  // F1..F5
    case 17:
    case 18:
    case 19:
    case 20:
    // The numbers skip 16, so this run has its own base: 17 gives 59 + 5 + 0 = 64 (F6) and 21
    // gives 68 (F10).
    case 21: return key(Kind::special, scan::f1 + 5 + static_cast<char32_t>(number - 17));  // F6..F10
    case 23: return key(Kind::special, scan::f11);
    case 24: return key(Kind::special, scan::f12);
    case 200: return key(Kind::paste_start);
    case 201: return key(Kind::paste_end);
    default: return key(Kind::ignored);
  }
}

// After "ESC [": parameters, intermediates, one final byte.
Key control_sequence(ByteSource& bytes) {
  constexpr int longest = 16;
  int number = -1;
  bool first_parameter = true;
  for (int count = 0; count < longest; ++count) {
    const int b = bytes.next_byte(key_sequence_timeout_ms);
    if (b < 0) return key(Kind::ignored);
    // Tested before the final bytes, because '[' lies in their range too: it would end the
    // sequence here and leave the letter after it to be read as a typed character.
    if (count == 0 && b == '[') {  // the Linux console's F1..F5: "ESC [ [ A" .. "ESC [ [ E"
      const int letter = bytes.next_byte(key_sequence_timeout_ms);
      if (letter >= 'A' && letter <= 'E') return key(Kind::special, scan::f1 + static_cast<char32_t>(letter - 'A'));
      return key(Kind::ignored);
    }
    if (b >= '0' && b <= '9') {
      // Capped: no key has a number above 24, and a long run of digits must not overflow.
      if (first_parameter) number = std::min((number < 0 ? 0 : number) * 10 + (b - '0'), 1000);
    } else if (b == ';') {
      // Digits after the first ';' are passed over, so a modifier does not change the key: "ESC [
      // 1 ; 5 A" is still the up arrow.
      first_parameter = false;
    } else if (b >= 0x20 && b <= 0x3F) {
      // other parameter and intermediate bytes: part of the sequence, of no meaning here
    } else if (b >= 0x40 && b <= 0x7E) {
      // The number counts only before '~': "ESC [ 1 5 ~" builds 1, then 15, which is F5. With no
      // digits it is still -1, an ignored key.
      return b == '~' ? numbered_key(number) : letter_key(b);
    } else {
      bytes.unread(static_cast<unsigned char>(b));  // not a sequence byte: the start of the next key
      return key(Kind::ignored);
    }
  }
  return key(Kind::ignored);
}

// After "ESC O": one letter; the keypad in application mode sends its characters this way.
Key single_shift_sequence(ByteSource& bytes) {
  const int b = bytes.next_byte(key_sequence_timeout_ms);
  if (b < 0) return key(Kind::ignored);
  if (b == 'M') return key(Kind::enter, '\r');
  if (b >= 'j' && b <= 'y') {
    // Indexed by the distance from 'j', so the order must match the letters: 'p' is 6 places on
    // and gives '0', 'y' is 15 on and gives '9'.
    static constexpr char keypad[] = "*+,-./0123456789";
    const char c = keypad[b - 'j'];
    return character(static_cast<char32_t>(c), std::string(1, c));
  }
  return letter_key(b);
}

Key escape(ByteSource& bytes) {
  const int b = bytes.next_byte(key_sequence_timeout_ms);
  if (b == '[') return control_sequence(bytes);
  if (b == 'O') return single_shift_sequence(bytes);
  if (b >= 0) bytes.unread(static_cast<unsigned char>(b));  // Esc, then another key
  return key(Kind::escape, 27);
}

Key utf8_character(ByteSource& bytes, int lead) {
  // The lead byte tells the length: 0xE2 announces 3 bytes. A stray continuation byte (0x80 to
  // 0xBF) gets length 1 and is refused below.
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::string text(1, static_cast<char>(lead));
  for (int i = 1; i < length; ++i) {
    const int b = bytes.next_byte(key_sequence_timeout_ms);
    if (b < 0) return key(Kind::ignored);
    if ((b & 0xC0) != 0x80) {
      // The byte may be a key of its own, such as Enter after a cut character, so only the broken
      // character is lost.
      bytes.unread(static_cast<unsigned char>(b));
      return key(Kind::ignored);
    }
    text.push_back(static_cast<char>(b));
  }
  std::size_t position = 0;
  const char32_t code = next_code_point(text, position);
  if (length == 1 || position != text.size() || code < 0xA0) return key(Kind::ignored);  // malformed, or C1
  return character(code, std::move(text));
}

}  // namespace

Key read_key_from(ByteSource& bytes, bool utf8) {
  const int b = bytes.next_byte(-1);
  if (b < 0) return key(Kind::end_of_input);
  if (b == '\r' || b == '\n') return Key{Kind::enter, '\r', std::string(1, static_cast<char>(b))};
  // Enter, backspace and ESC must be tested before the control range below, which would otherwise
  // take CR, LF, 0x08 and 0x1B.
  if (b == 0x7F || b == 0x08) return key(Kind::backspace, 0x08);
  if (b == 0x1B) return escape(bytes);
  if (b < 0x20) return key(Kind::control, static_cast<char32_t>(b));
  if (b < 0x80 || !utf8) return character(static_cast<char32_t>(b), std::string(1, static_cast<char>(b)));
  return utf8_character(bytes, b);
}

std::optional<KeyCode> key_code(const Key& key) {
  // A code of 0 announces a scan code: the up arrow gives {0, 72}, while 'A' gives {65, -1}.
  switch (key.kind) {
    case Kind::character:
    case Kind::enter:
    case Kind::backspace:
    case Kind::escape: return KeyCode{static_cast<int>(key.code)};
    case Kind::control:
      if (key.code != 0) return KeyCode{static_cast<int>(key.code)};
      return KeyCode{0, 3};  // Ctrl-@
    case Kind::special: return KeyCode{0, static_cast<int>(key.code)};
    case Kind::ignored:
    case Kind::paste_start:
    case Kind::paste_end: return std::nullopt;
    case Kind::end_of_input: return KeyCode{'\r'};
  }
  return std::nullopt;
}

}  // namespace rt
