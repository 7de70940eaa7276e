#include "console/terminal_bytes.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "console/signals.h"
#include "console/windows/console_api.h"

namespace rt {

// The console sends key events, not bytes: each key pressed becomes the bytes a terminal sends
// for it (its character in the code page of the bytes, or the escape sequence of a key without
// one), which the key decoder reads as on POSIX systems. Other events are passed over, but for a
// change of the buffer's size, which is noted for the console (signals.h).

namespace {

// The bytes a terminal sends for a key that came without a character, or none. Enter, Tab,
// Backspace and Esc have theirs here too: some consoles send them without one (Wine's does).
std::string_view sequence_of(WORD virtual_key) {
  switch (virtual_key) {
    case VK_RETURN: return "\r";
    case VK_TAB: return "\t";
    case VK_BACK: return "\b";
    case VK_ESCAPE: return "\x1b";
    case VK_UP: return "\x1b[A";
    case VK_DOWN: return "\x1b[B";
    case VK_RIGHT: return "\x1b[C";
    case VK_LEFT: return "\x1b[D";
    case VK_CLEAR: return "\x1b[E";
    case VK_HOME: return "\x1b[H";
    case VK_END: return "\x1b[F";
    case VK_INSERT: return "\x1b[2~";
    case VK_DELETE: return "\x1b[3~";
    case VK_PRIOR: return "\x1b[5~";
    case VK_NEXT: return "\x1b[6~";
    case VK_F1: return "\x1bOP";
    case VK_F2: return "\x1bOQ";
    case VK_F3: return "\x1bOR";
    case VK_F4: return "\x1bOS";
    case VK_F5: return "\x1b[15~";
    case VK_F6: return "\x1b[17~";
    case VK_F7: return "\x1b[18~";
    case VK_F8: return "\x1b[19~";
    case VK_F9: return "\x1b[20~";
    case VK_F10: return "\x1b[21~";
    case VK_F11: return "\x1b[23~";
    case VK_F12: return "\x1b[24~";
    default: return {};
  }
}

// The bytes of one UTF-16 character (a pair of surrogates whole) in the code page of the bytes.
std::string bytes_of(const wchar_t* units, int count) {
  char bytes[8];
  const UINT code_page = windows::code_page_of_bytes();
  BOOL lacked = FALSE;
  const int n = WideCharToMultiByte(code_page, 0, units, count, bytes, sizeof bytes, nullptr,
                                    code_page == CP_UTF8 ? nullptr : &lacked);
  if (n <= 0 || lacked) return "?";
  return std::string(bytes, static_cast<std::size_t>(n));
}

// The high surrogate of a pair whose low one comes with the next event.
wchar_t high_surrogate = 0;

// The bytes of one key event; none for a release, a modifier alone, or an unknown key.
std::string bytes_of(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return {};
  std::string once;
  const wchar_t unit = key.uChar.UnicodeChar;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate = unit;
    return {};
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (high_surrogate == 0) return {};
    const wchar_t pair[2] = {high_surrogate, unit};
    high_surrogate = 0;
    once = bytes_of(pair, 2);
  } else if (unit != 0) {
    once = bytes_of(&unit, 1);
  } else {
    once = sequence_of(key.wVirtualKeyCode);
  }
  std::string bytes;
  for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i) bytes += once;
  return bytes;
}

// Reads the events waiting now into `queue` (the last byte the next) until one gives bytes; true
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
    const std::string bytes = bytes_of(record.Event.KeyEvent);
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
