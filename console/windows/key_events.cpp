#include "console/windows/key_events.h"

#include <algorithm>
#include <string_view>

#include "console/windows/console_api.h"

namespace rt::windows {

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

// The high surrogate of a pair whose low one comes with the next event.
wchar_t high_surrogate = 0;

}  // namespace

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
    once = character_in({pair, 2}, code_page_of_bytes());
  } else if (unit != 0) {
    once = character_in({&unit, 1}, code_page_of_bytes());
  } else {
    once = sequence_of(key.wVirtualKeyCode);
  }
  std::string bytes;
  for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i) bytes += once;
  return bytes;
}

}  // namespace rt::windows
