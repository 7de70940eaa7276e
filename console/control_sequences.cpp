#include "console/control_sequences.h"

namespace rt {

namespace {

constexpr char escape = '\x1b';

// After "ESC [" at `start`: the parameters (digits, ';', '?') and the final byte; the piece, or
// nothing (a cut or malformed sequence) with `end` unchanged.
bool control_sequence(std::string_view bytes, std::size_t start, std::size_t& end, ScreenPiece& piece) {
  std::size_t i = start;
  int number = -1;
  bool plain = true;  // only digits: a number for the sequences above
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';' || bytes[i] == '?')) {
    if (bytes[i] >= '0' && bytes[i] <= '9') {
      number = (number < 0 ? 0 : number * 10) + (bytes[i] - '0');
      if (number > 9999) number = 9999;
    } else {
      plain = false;
    }
    ++i;
  }
  if (i == bytes.size() || bytes[i] < 0x40 || bytes[i] > 0x7E) return false;
  using Kind = ScreenPiece::Kind;
  const char final_byte = bytes[i];
  piece.kind = Kind::other;
  piece.count = number < 0 ? 1 : number;
  if (plain) {
    switch (final_byte) {
      case 'A': piece.kind = Kind::cursor_up; break;
      case 'B': piece.kind = Kind::cursor_down; break;
      case 'G': piece.kind = Kind::cursor_to_column; break;
      case 'H': piece.kind = number < 0 ? Kind::cursor_home : Kind::other; break;
      case 'J': piece.kind = number <= 0 ? Kind::erase_below : number == 2 ? Kind::erase_screen : Kind::other; break;
      case 'K': piece.kind = number <= 0 ? Kind::erase_line_rest : Kind::other; break;
      default: break;
    }
  }
  end = i + 1;
  return true;
}

}  // namespace

ScreenPiece next_screen_piece(std::string_view bytes, std::size_t& position) {
  ScreenPiece piece;
  const std::size_t start = position;
  if (bytes.substr(start, 2) == "\x1b[" && control_sequence(bytes, start + 2, position, piece)) return piece;
  // Text up to the next ESC (an ESC at the start that begins nothing whole is text itself).
  std::size_t end = bytes.find(escape, start + 1);
  if (end == std::string_view::npos) end = bytes.size();
  position = end;
  piece.kind = ScreenPiece::Kind::text;
  piece.text = bytes.substr(start, end - start);
  return piece;
}

}  // namespace rt
