#include "stream_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output_buffer.h"

namespace rt {

StreamConsole::StreamConsole(int input_fd, OutputCharset charset, bool output_is_terminal)
    : ScreenConsole(std::move(charset), output_is_terminal), fd_(input_fd) {}

int StreamConsole::read_key() {
  output::flush();
  return '\r';
}

bool StreamConsole::key_pressed() {
  output::flush();
  return true;
}

bool StreamConsole::fill() {
  if (input_ended_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  output::flush();  // the prompt is out before we wait
  while (true) {
    const ssize_t n = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    input_ended_ = true;  // the end, or an input that cannot be read (such as a closed one)
    return false;
  }
}

int StreamConsole::peek_char() {
  if (begin_ == end_ && !fill()) return -1;
  if (buffer_[begin_] == '\r') {
    if (begin_ + 1 == end_) fill();
    if (begin_ + 1 < end_ && buffer_[begin_ + 1] == '\n') {
      ++begin_;  // CR LF: the LF stands for both
    } else {
      buffer_[begin_] = '\n';
    }
  }
  return static_cast<unsigned char>(buffer_[begin_]);
}

int StreamConsole::next_char() {
  const int c = peek_char();
  if (c >= 0) ++begin_;
  return c;
}

}  // namespace rt
