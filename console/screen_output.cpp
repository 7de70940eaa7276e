/*
 * Keeps column_ and line_ in step with the UTF-8 given, before conversion, since the bytes sent
 * may be in another character set; echo leaves both alone, so its caller sets the column
 * afterwards.
 */
#include "console/screen_output.h"

#include "console/output_buffer.h"

namespace rt {

void ScreenOutput::clear_screen() {
  if (to_terminal_) output::write("\x1b[H\x1b[2J");
  column_ = 0;
  line_.clear();
}

void ScreenOutput::text(std::string_view utf8) {
  write_converted(utf8);
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = next_code_point(utf8, i);
    if (c == '\n' || c == '\r') {
      column_ = 0;
    } else if (c == '\t') {
      // To the next multiple of 8: column 5 gives 8, column 8 gives 16.
      column_ = (column_ / 8 + 1) * 8;
    } else if (c == '\b') {
      column_ = column_ > 0 ? column_ - 1 : 0;
    } else if (c >= 0x20) {
      ++column_;
    }
  }
  // Only the part after the last CR or LF is kept: "ab\ncd" leaves "cd".
  const std::size_t line_end = utf8.find_last_of("\r\n");
  if (line_end == std::string_view::npos) {
    line_.append(utf8);
  } else {
    line_.assign(utf8.substr(line_end + 1));
  }
}

void ScreenOutput::write_converted(std::string_view utf8) {
  if (charset_.is_utf8()) {
    output::write(utf8);
  } else {
    converted_.clear();
    charset_.encode(utf8, converted_);
    output::write(converted_);
  }
}

void ScreenOutput::line_end() {
  output::write("\n");
  column_ = 0;
  line_.clear();
  output::flush_if_stale();
}

void ScreenOutput::flush() { output::flush(); }

void ScreenOutput::echo(std::string_view bytes) {
  output::write(bytes);
  output::flush();
}

void ScreenOutput::echoed_line_end() {
  column_ = 0;
  line_.clear();
}

// line_ holds no echoed keys, so the caller shows those again after this.
void ScreenOutput::rewrite_line() {
  output::write("\r\x1b[K");
  write_converted(line_);
  output::flush();
}

}  // namespace rt
