#include "console/line_editor.h"

#include <algorithm>

namespace rt {

LineEditor::LineEditor(int start_column, int width) : start_column_(start_column) { resize(width); }

void LineEditor::resize(int width) {
  width_ = std::max(width, 1);
  // After a character in the last column a terminal keeps the cursor there until the next one:
  // a start at a multiple of the width (other than 0) is the end of the row above.
  start_ = start_column_ <= 0 ? 0 : (start_column_ - 1) % width_ + 1;
  cursor_row_ = row_after_line();
}

int LineEditor::row_after_line() const { return (start_ + static_cast<int>(ends_.size()) - 1) / width_; }

void LineEditor::show_line(std::string& echo) const {
  for (const char c : line_) echo += c == '\t' ? ' ' : c;
}

bool LineEditor::apply(const Key& key, std::string& echo, bool pasted) {
  switch (key.kind) {
    case Key::Kind::enter:
      echo += '\n';  // output processing makes it CR LF
      return true;
    case Key::Kind::end_of_input:
      return true;
    case Key::Kind::backspace:
      if (!ends_.empty()) erase_to(ends_.size() - 1, echo);
      return false;
    case Key::Kind::escape:
      if (!ends_.empty()) erase_to(0, echo);
      return false;
    case Key::Kind::character:
    case Key::Kind::control: {
      const bool tab = key.kind == Key::Kind::control && key.code == '\t';
      if ((key.kind == Key::Kind::control && !tab) || (ends_.size() >= longest_line && !pasted)) return false;
      line_ += tab ? std::string("\t") : key.text;
      echo += tab ? std::string(" ") : key.text;
      ends_.push_back(line_.size());
      cursor_row_ = row_after_line();
      return false;
    }
    case Key::Kind::special:
    case Key::Kind::ignored:
    case Key::Kind::paste_start:
    case Key::Kind::paste_end:
      return false;
  }
  return false;
}

void LineEditor::erase_to(std::size_t keep, std::string& echo) {
  const int offset = start_ + static_cast<int>(keep);
  const int row = offset / width_;
  const int column = offset % width_;
  if (row < cursor_row_) echo += "\x1b[" + std::to_string(cursor_row_ - row) + "A";
  if (row > cursor_row_) echo += "\x1b[" + std::to_string(row - cursor_row_) + "B";
  echo += "\x1b[" + std::to_string(column + 1) + "G\x1b[J";  // to the column, erase the rest
  cursor_row_ = row;
  ends_.resize(keep);
  line_.resize(keep == 0 ? 0 : ends_.back());
}

}  // namespace rt
