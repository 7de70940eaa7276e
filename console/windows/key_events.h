#pragma once
// A key event of the Windows console as the bytes a terminal sends for the key: its character in
// the code page of the bytes (console_api.h), a pair of surrogates whole (the high one waits for
// the low one's event), Enter as CR, Backspace as ^H, Esc, Tab, and the escape sequence of a key
// without a character (an arrow ESC [ A, F1 ESC O P, Delete ESC [ 3 ~), repeated as the event
// says. Nothing for a release, a modifier alone or an unknown key.

#include <windows.h>

#include <string>

namespace rt::windows {

std::string bytes_of(const KEY_EVENT_RECORD& key);

}  // namespace rt::windows
