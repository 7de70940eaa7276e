#pragma once
// The editing of one typed line in a raw terminal: printable characters are kept and echoed (at
// most 126; further ones are refused, the line unchanged), Backspace takes the last one off the
// line and the screen, Esc the whole line, Enter ends it. Keys without a character and control
// bytes never enter the line; a Tab is kept as a Tab and shown as one blank.
//
// The screen is told in bytes for the terminal. A line longer than the screen is wide wraps;
// erasing goes back across the wrap by cursor movement, so the editor needs the cursor's column
// at the start and the screen's width. When the width changes, the terminal is taken to have
// reflowed the line to it (as terminals that keep wrapped lines whole do), the cursor after the
// last character.

#include <cstddef>
#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace rt {

class LineEditor {
 public:
  static constexpr std::size_t longest_line = 126;

  // start_column: characters written on the cursor's line before the typed line starts (it may
  // exceed the width: that line has wrapped); width: the screen's columns.
  LineEditor(int start_column, int width);

  // Applies a key; appends what the screen needs to `echo`. True once the line is over (Enter, or
  // the end of input). A key of pasted text is kept beyond 126 characters: a paste is read as
  // a pipe reads the same text, a line of a large matrix whole.
  bool apply(const Key& key, std::string& echo, bool pasted = false);

  // The screen is now `width` columns wide.
  void resize(int width);
  // Appends the typed line as it shows (after the text before it has been written again).
  void show_line(std::string& echo) const;

  // The typed line, without its line end.
  const std::string& line() const { return line_; }
  std::size_t length() const { return ends_.size(); }

 private:
  // The screen back to the first `keep` characters, cursor after them.
  void erase_to(std::size_t keep, std::string& echo);
  // The row of the cursor after the last character.
  int row_after_line() const;

  std::string line_;
  std::vector<std::size_t> ends_;  // where each character's bytes end in line_
  int start_column_;
  int width_ = 1;
  int start_ = 0;       // the first character's offset from the left end of the cursor's row
  int cursor_row_ = 0;  // the row the cursor is on, counted from that row
};

}  // namespace rt
