// The terminal's line editing on arbitrary key bytes. After every key: the line holds at most 126
// characters, each a printable one (no control byte, no byte of an escape sequence, no malformed
// or C1 character); it is what a plain model of the editing gives; and the echo, played on a
// model terminal, shows exactly the line after the prompt, with the cursor right after it and
// nothing else touched.
//
// Input: byte 0 chooses UTF-8 (odd) or a single-byte set; bytes 1 and 2 are the prompt's length
// and the screen's width; the rest are the bytes typed. Each Enter starts a new line after the
// same prompt.

#include "console/line_editor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset.h"
#include "console/key_decoder.h"

namespace {

using rt::Key;

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

// All the typed bytes arrive at once; after them the terminal stays silent.
class TypedBytes : public rt::ByteSource {
 public:
  explicit TypedBytes(std::string_view bytes) : bytes_(bytes) {}
  int next_byte(int timeout_ms) override {
    if (!given_back_.empty()) {
      const int byte = given_back_.back();
      given_back_.pop_back();
      return byte;
    }
    if (next_ < bytes_.size()) return static_cast<unsigned char>(bytes_[next_++]);
    return timeout_ms < 0 ? end_of_input : timed_out;
  }
  void unread(unsigned char byte) override { given_back_.push_back(byte); }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
  std::vector<unsigned char> given_back_;
};

// The characters of `text`, one code each (a byte each in a single-byte set), into `codes`;
// false when one is not a printable character (a control byte other than an allowed Tab, a
// malformed or a C1 character).
bool decode(std::string_view text, bool utf8, std::vector<char32_t>& codes, bool tab_allowed = false) {
  codes.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t code = utf8 ? rt::next_code_point(text, i) : static_cast<unsigned char>(text[i++]);
    const std::size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    if (utf8 && i - start != length) return false;  // malformed: U+FFFD for one byte
    if ((code < 0x20 && !(tab_allowed && code == '\t')) || code == 0x7f || (utf8 && code >= 0x80 && code < 0xA0))
      return false;
    codes.push_back(code);
  }
  return true;
}

// A terminal as far as the editor uses it: printable characters one cell each, a character in
// the last column leaving the cursor there until the next one wraps, ESC [ n A / B / G (up, down,
// to column n) and ESC [ J (erase to the end of the screen). The prompt's cells hold '#'.
class ModelTerminal {
 public:
  ModelTerminal(int prompt_length, int width) : width_(width) {
    for (int i = 0; i < prompt_length; ++i) put('#');
  }

  void play(std::string_view echo, bool utf8) {
    for (std::size_t i = 0; i < echo.size();) {
      if (echo[i] == '\x1b') {
        check(i + 1 < echo.size() && echo[i + 1] == '[', "an escape sequence in the echo that is not CSI");
        std::size_t end = i + 2;
        int n = 0;
        while (end < echo.size() && echo[end] >= '0' && echo[end] <= '9' && n < 100000)
          n = n * 10 + (echo[end++] - '0');
        check(end < echo.size(), "an unfinished escape sequence in the echo");
        control(echo[end], n);
        i = end + 1;
      } else if (echo[i] == '\n') {
        row_ += 1, column_ = 0, pending_wrap_ = false;
        ++i;
      } else {
        std::size_t next = i + 1;
        if (utf8) {
          next = i;
          rt::next_code_point(echo, next);
        }
        check(decode(echo.substr(i, next - i), utf8, one_), "a control byte or a malformed character in the echo");
        put(one_[0]);
        i = next;
      }
    }
  }

  // The cells after the prompt hold exactly `line`, a tab shown as a blank, and the next
  // character goes right after it; the prompt is as it was.
  bool shows(std::size_t start, const std::vector<char32_t>& line) const {
    for (std::size_t i = 0; i < start; ++i) {
      if (i >= cells_.size() || cells_[i] != '#') return false;
    }
    for (std::size_t i = start; i < cells_.size(); ++i) {
      const std::size_t k = i - start;
      const char32_t expected = k < line.size() ? (line[k] == '\t' ? U' ' : line[k]) : 0;
      if (cells_[i] != expected) return false;
    }
    if (cells_.size() < start + line.size()) return false;
    const std::size_t next =
        static_cast<std::size_t>(row_ + (pending_wrap_ ? 1 : 0)) * width_ + (pending_wrap_ ? 0 : column_);
    return next == start + line.size();
  }

 private:
  void put(char32_t code) {
    if (pending_wrap_) row_ += 1, column_ = 0, pending_wrap_ = false;
    const std::size_t offset = static_cast<std::size_t>(row_) * width_ + column_;
    if (cells_.size() <= offset) cells_.resize(offset + 1, 0);
    cells_[offset] = code;
    if (column_ == width_ - 1) {
      pending_wrap_ = true;
    } else {
      ++column_;
    }
  }

  void control(char final_byte, int n) {
    pending_wrap_ = false;
    switch (final_byte) {
      case 'A': row_ -= n; break;
      case 'B': row_ += n; break;
      case 'G': column_ = std::min(std::max(n, 1), width_) - 1; break;
      case 'J': {
        const std::size_t offset = static_cast<std::size_t>(row_) * width_ + column_;
        if (cells_.size() > offset) cells_.resize(offset);
        break;
      }
      default: check(false, "an escape sequence the editor does not use");
    }
    check(row_ >= 0 && row_ < 1000, "the cursor above the prompt, or far below it");
  }

  int width_;
  int row_ = 0, column_ = 0;
  bool pending_wrap_ = false;
  std::vector<char32_t> cells_;  // row by row; 0 is a blank cell
  std::vector<char32_t> one_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 4096) return -1;
  const bool utf8 = (data[0] & 1) != 0;
  const int prompt_length = data[1];
  const int width = data[2] % 200 + 1;
  TypedBytes bytes(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));

  bool input_over = false;
  std::vector<char32_t> model, line;  // the line's characters as the editing should leave them, and as it did
  while (!input_over) {
    rt::LineEditor editor(prompt_length, width);
    ModelTerminal terminal(prompt_length, width);
    model.clear();
    bool line_over = false;
    while (!line_over) {
      const Key key = rt::read_key_from(bytes, utf8);
      std::string echo;
      line_over = editor.apply(key, echo);
      const bool room = model.size() < rt::LineEditor::longest_line;
      switch (key.kind) {
        case Key::Kind::character:
          if (room) model.push_back(key.code);
          break;
        case Key::Kind::control:
          if (key.code == '\t' && room) model.push_back('\t');
          break;
        case Key::Kind::backspace:
          if (!model.empty()) model.pop_back();
          break;
        case Key::Kind::escape: model.clear(); break;
        case Key::Kind::end_of_input: input_over = true; break;
        default: break;
      }
      check(editor.length() <= rt::LineEditor::longest_line, "a line beyond 126 characters");
      const bool printable = decode(editor.line(), utf8, line, true);
      check(printable, "a byte in the line that is not a printable character");
      check(editor.length() == model.size() && line == model, "the line is not the edited one");
      check(line_over == (key.kind == Key::Kind::enter || key.kind == Key::Kind::end_of_input), "the line's end");

      terminal.play(echo, utf8);
      if (key.kind == Key::Kind::enter) {
        check(!echo.empty() && echo.back() == '\n', "Enter does not end the screen's line");
      } else {
        check(terminal.shows(static_cast<std::size_t>(prompt_length), model), "the screen does not show the line");
      }
    }
  }
  return 0;
}
