#include "console/terminal_bytes.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/signals.h"

namespace rt {

int TerminalBytes::next_byte(int timeout_ms) {
  if (!given_back_.empty()) {
    const auto byte = static_cast<unsigned char>(given_back_.back());
    given_back_.pop_back();
    return byte;
  }
  while (true) {
    pollfd ready{fd_, POLLIN, 0};
    const int n = ::poll(&ready, 1, timeout_ms);
    if (n == 0) return timed_out;
    if (n < 0) {
      if (errno == EINTR) continue;
      return end_of_input;
    }
    unsigned char byte = 0;
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return end_of_input;  // the terminal is gone
  }
}

bool TerminalBytes::byte_waiting(int timeout_ms) {
  if (!given_back_.empty()) return true;
  while (true) {
    pollfd ready{fd_, POLLIN, 0};
    const int n = ::poll(&ready, 1, timeout_ms);
    if (n >= 0) return n > 0;
    if (errno != EINTR) return true;  // let the read find out what is wrong
  }
}

bool TerminalBytes::wait_for_byte() {
  if (!given_back_.empty()) return true;
  // Blocked outside ppoll: an event between the test and the wait ends the wait at once.
  const TerminalEventsBlocked blocked;
  while (!terminal_event_pending()) {
    pollfd ready{fd_, POLLIN, 0};
    // A byte, or an error the read will find out; an event that came meanwhile goes first.
    if (::ppoll(&ready, 1, nullptr, &blocked.wait_mask()) >= 0 || errno != EINTR) break;
  }
  return !terminal_event_pending();
}

}  // namespace rt
