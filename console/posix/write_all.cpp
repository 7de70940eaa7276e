/*
 * Writes a whole buffer to a descriptor, carrying on after partial or interrupted writes and
 * waiting while a non-blocking one is full.
 */
#include "console/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace rt {

bool write_all(int fd, std::string_view bytes, std::size_t* written) {
  if (written != nullptr) *written = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      // Counted as it goes, so after a failure the caller still knows how much went out.
      if (written != nullptr) *written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};  // a non-blocking descriptor we were given
      ::poll(&ready, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace rt
