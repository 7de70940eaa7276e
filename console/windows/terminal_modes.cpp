#include "console/terminal_modes.h"

#include <windows.h>

#include <atomic>

#include "console/windows/console_api.h"

namespace rt {

namespace {

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE output = INVALID_HANDLE_VALUE;
DWORD saved_input_mode = 0;
DWORD saved_output_mode = 0;
// The modes were changed and are still to be put back; taken by whoever restores them first (the
// control handler runs on a thread of its own).
std::atomic<bool> modes_changed{false};

}  // namespace

bool is_terminal(int fd) { return windows::is_console(windows::handle_of(fd)); }

int terminal_columns() {
  // Lines wrap at the width of the screen buffer, which the window shows (or part of).
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(windows::handle_of(1), &info) && info.dwSize.X > 0) return info.dwSize.X;
  return 80;
}

bool enter_raw_mode(int fd) {
  if (modes_changed) return false;
  input = windows::handle_of(fd);
  output = windows::handle_of(1);
  if (!GetConsoleMode(input, &saved_input_mode) || !GetConsoleMode(output, &saved_output_mode)) return false;
  // Key events one at a time, without echo; Ctrl-C stays the control handler's (signals.cpp); a
  // change of the buffer's size comes as an event. Quick edit (selecting with the mouse) is kept.
  const DWORD raw_input = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS |
                          (saved_input_mode & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE));
  if (!SetConsoleMode(input, raw_input)) return false;
  modes_changed = true;
  // The cursor moves and erasures as control sequences where the console carries them out (since
  // Windows 10); elsewhere write_all.cpp does them through the console's functions.
  const DWORD processed = saved_output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
  if (SetConsoleMode(output, processed | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    windows::set_sequences_understood(true);
  } else {
    SetConsoleMode(output, processed);
    windows::set_sequences_understood(false);
  }
  return true;
}

// The console writes no "^C" of its own, and keeps what was written: nothing to change.
bool enter_quiet_interrupt_mode(int) { return true; }

void restore_terminal() {
  if (!modes_changed.exchange(false)) return;
  SetConsoleMode(input, saved_input_mode);
  SetConsoleMode(output, saved_output_mode);
}

// A console program is not stopped and continued.
void suspend_terminal_modes() {}
void resume_terminal_modes() {}

}  // namespace rt
