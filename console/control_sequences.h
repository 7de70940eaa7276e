#pragma once
// The control sequences the console writes (the cleared screen, the line editor's cursor moves
// and erasures: screen_output.cpp, line_editor.cpp), told apart from the text around them, for a
// terminal that does not carry them out itself and has them done one by one instead (a Windows
// console without virtual terminal processing: windows/write_all.cpp).

#include <cstddef>
#include <string_view>

namespace rt {

struct ScreenPiece {
  enum class Kind {
    text,              // `text`: bytes to show as they are (line ends and backspaces included)
    cursor_up,         // ESC [ n A: `count` rows up
    cursor_down,       // ESC [ n B
    cursor_to_column,  // ESC [ n G: to column `count` (1 the first)
    cursor_home,       // ESC [ H: the top left corner
    erase_below,       // ESC [ J: from the cursor to the end of the screen
    erase_screen,      // ESC [ 2 J
    erase_line_rest,   // ESC [ K: from the cursor to the end of its row
    other,             // a sequence none of the above (a mode, say): nothing to show
  };
  Kind kind = Kind::text;
  int count = 1;
  std::string_view text;
};

// The piece of `bytes` that starts at `position`, which it advances past the piece. An ESC that
// begins no whole sequence is text.
ScreenPiece next_screen_piece(std::string_view bytes, std::size_t& position);

}  // namespace rt
