#include "console/terminal_bytes.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "console/signals.h"
#include "console/windows/console_api.h"
#include "console/windows/key_events.h"

namespace rt {

// The console sends key events, not bytes: each key pressed becomes the bytes a terminal sends
// for it (key_events.h), which the key decoder reads as on POSIX systems. Other events are passed
// over, but for a change of the buffer's size, which is noted for the console (signals.h).

namespace {

// Reads the events waiting now into `queue` (its last byte comes next) until one gives bytes; true
// when it holds some. False also when the console cannot be read.
bool take_events(HANDLE console, std::string& queue, bool& failed) {
  failed = false;
  while (queue.empty()) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(console, &waiting)) {
      failed = true;
      return false;
    }
    if (waiting == 0) return false;
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputW(console, &record, 1, &read) || read == 0) {
      failed = true;
      return false;
    }
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) note_terminal_resized();
    if (record.EventType != KEY_EVENT) continue;
    const std::string bytes = windows::bytes_of(record.Event.KeyEvent);
    queue.assign(bytes.rbegin(), bytes.rend());
  }
  return true;
}

// Milliseconds left before `deadline` (GetTickCount64's), INFINITE without one.
DWORD left_until(ULONGLONG deadline, bool limited) {
  if (!limited) return INFINITE;
  const ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

}  // namespace

int TerminalBytes::next_byte(int timeout_ms) {
  const HANDLE console = windows::handle_of(fd_);
  const bool limited = timeout_ms >= 0;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limited ? timeout_ms : 0);
  while (true) {
    bool failed = false;
    if (take_events(console, given_back_, failed)) {
      const auto byte = static_cast<unsigned char>(given_back_.back());
      given_back_.pop_back();
      return byte;
    }
    if (failed) return end_of_input;  // the console is gone
    const DWORD wait = WaitForSingleObject(console, left_until(deadline, limited));
    if (wait == WAIT_TIMEOUT) return timed_out;
    if (wait != WAIT_OBJECT_0) return end_of_input;
  }
}

bool TerminalBytes::byte_waiting(int timeout_ms) {
  const HANDLE console = windows::handle_of(fd_);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(timeout_ms, 0));
  while (true) {
    bool failed = false;
    if (take_events(console, given_back_, failed) || failed) return true;  // a failure: the read tells
    if (WaitForSingleObject(console, left_until(deadline, true)) != WAIT_OBJECT_0) return false;
  }
}

bool TerminalBytes::wait_for_byte() {
  const HANDLE console = windows::handle_of(fd_);
  while (!terminal_event_pending()) {
    bool failed = false;
    if (take_events(console, given_back_, failed) || failed) break;
    // A change of size taken above ends the wait at the test above.
    if (!terminal_event_pending() && WaitForSingleObject(console, INFINITE) != WAIT_OBJECT_0) break;
  }
  return !terminal_event_pending();
}

}  // namespace rt
