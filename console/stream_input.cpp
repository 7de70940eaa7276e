#include "console/stream_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

int StreamInput::held_char() {
  if (begin_ == end_) return -1;
  if (buffer_[begin_] == '\r') {  // rare: most line ends are LF
    if (begin_ + 1 == end_ && !input_ended_) return -1;  // a LF may follow: the next read tells
    if (begin_ + 1 < end_ && buffer_[begin_ + 1] == '\n') {
      ++begin_;  // CR LF: the LF stands for both
    } else {
      buffer_[begin_] = '\n';
    }
  }
  return static_cast<unsigned char>(buffer_[begin_]);
}

bool StreamInput::read_more() {
  if (input_ended_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  while (true) {
    const ssize_t n = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    input_ended_ = true;  // the end, or an input that cannot be read (such as a closed one)
    return begin_ < end_;  // a lone CR at the very end is still a line end
  }
}

}  // namespace rt
