// The control sequences the console writes, told apart from text, as a console that does not
// carry them out itself has them done one by one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/control_sequences.h"

namespace {

using Kind = rt::ScreenPiece::Kind;

struct Piece {
  Piece(Kind kind, int count = 1, std::string text = {}) : kind(kind), count(count), text(std::move(text)) {}
  Kind kind;
  int count;  // 1 for text and for the sequences that show nothing
  std::string text;
  bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* out) {
  *out << "{" << static_cast<int>(piece.kind) << ", " << piece.count << ", \"" << piece.text << "\"}";
}

std::vector<Piece> pieces_of(std::string_view bytes) {
  std::vector<Piece> pieces;
  for (std::size_t position = 0; position < bytes.size();) {
    const std::size_t before = position;
    const rt::ScreenPiece piece = rt::next_screen_piece(bytes, position);
    EXPECT_GT(position, before) << "no progress at " << before;
    if (position <= before) break;
    const bool counted = piece.kind != Kind::text && piece.kind != Kind::other;
    pieces.emplace_back(piece.kind, counted ? piece.count : 1, std::string(piece.text));
  }
  return pieces;
}

TEST(ControlSequences, TheConsolesOwnAreToldFromText) {
  struct Case {
    std::string bytes;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      // The cleared screen, then a prompt.
      {"\x1b[H\x1b[2Ja=", {{Kind::cursor_home}, {Kind::erase_screen, 2}, {Kind::text, 1, "a="}}},
      // The line editor's redraw: up two rows, to column 7, erase below, the text again.
      {"\x1b[2A\x1b[7G\x1b[J12", {{Kind::cursor_up, 2}, {Kind::cursor_to_column, 7}, {Kind::erase_below, 1},
                                  {Kind::text, 1, "12"}}},
      {"\x1b[3B", {{Kind::cursor_down, 3}}},
      {"\x1b[0J\x1b[K\x1b[0K", {{Kind::erase_below, 0}, {Kind::erase_line_rest, 1}, {Kind::erase_line_rest, 0}}},
      // The line written again after a stop: a carriage return stays text.
      {"\r\x1b[Kb=", {{Kind::text, 1, "\r"}, {Kind::erase_line_rest, 1}, {Kind::text, 1, "b="}}},
      // Modes and unknown ones show nothing.
      {"\x1b[?2004h\x1b[1;5H\x1b[3J", {{Kind::other}, {Kind::other}, {Kind::other}}},
      // UTF-8 text and line ends pass whole.
      {"Введите\n", {{Kind::text, 1, "Введите\n"}}},
      // An ESC that begins no whole sequence is text, and what follows it too.
      {"a\x1b[", {{Kind::text, 1, "a"}, {Kind::text, 1, "\x1b["}}},
      {"\x1bx\x1b[12", {{Kind::text, 1, "\x1bx"}, {Kind::text, 1, "\x1b[12"}}},
      {"\x1b[\x01z", {{Kind::text, 1, "\x1b[\x01z"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces_of(c.bytes), c.pieces) << testing::PrintToString(c.bytes);
}

TEST(ControlSequences, AHugeCountIsHeldWithinReason) {
  std::size_t position = 0;
  const rt::ScreenPiece piece = rt::next_screen_piece("\x1b[99999999999999999999A", position);
  EXPECT_EQ(piece.kind, Kind::cursor_up);
  EXPECT_EQ(piece.count, 9999);
}

}  // namespace
