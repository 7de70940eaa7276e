#include "console/signals.h"

#include <windows.h>

#include <atomic>
#include <csignal>

#include "console/output_buffer.h"
#include "console/terminal_modes.h"

namespace rt {

// Ctrl-C and Ctrl-Break end the program as Ctrl-C does on POSIX systems (the text so far, "^C",
// the console's modes back, exit code 255); closing the window, logging off and shutting down
// end it on the last whole line, with the same code. The console calls the control handler on a
// thread of its own: the handler stops the main thread first, so that the ending sees the
// program as a signal handler would, stopped between two steps, and lets a write under way end
// the run once it is done (WriteUnderWay), exactly as on POSIX systems.

namespace {

std::atomic<bool> resized{false};

HANDLE main_thread = nullptr;  // stopped while the handler decides
std::atomic<int> writes_under_way{0};
// The control event that is ending the program (its number plus one), once one has come.
std::atomic<DWORD> ending_event{0};

[[noreturn]] void die() {
  restore_terminal();
  // At once: the main thread may be stopped anywhere, holding any lock of the runtime's.
  TerminateProcess(GetCurrentProcess(), interrupted_exit_code);
  ExitProcess(interrupted_exit_code);  // not reached
}

[[noreturn]] void end_by(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    output::write_at_end_from_signal("^C\n", false);
  } else {
    output::write_at_end_from_signal("", true);
  }
  die();
}

BOOL WINAPI on_control(DWORD event) {
  if (ending_event.exchange(event + 1) != 0) die();  // a second one, maybe the first is stuck writing
  if (main_thread != nullptr) SuspendThread(main_thread);
  if (writes_under_way == 0) end_by(event);
  // Else the write goes on and ends the run (~WriteUnderWay).
  if (main_thread != nullptr) ResumeThread(main_thread);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Returning from these ends the process at once: wait for the write to end it.
  Sleep(INFINITE);
  return TRUE;
}

extern "C" void on_abort(int) { restore_terminal(); }  // the runtime then ends the program

}  // namespace

void install_signal_handlers() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                  THREAD_SUSPEND_RESUME, FALSE, 0);
  SetConsoleCtrlHandler(on_control, TRUE);
  std::signal(SIGABRT, on_abort);
}

WriteUnderWay::WriteUnderWay() { ++writes_under_way; }

WriteUnderWay::~WriteUnderWay() {
  if (--writes_under_way == 0 && ending_event != 0) end_by(ending_event - 1);
}

TerminalEvents take_terminal_events() {
  TerminalEvents events;
  events.resized = resized.exchange(false);
  return events;
}

bool terminal_event_pending() { return resized; }

void note_terminal_resized() { resized = true; }

}  // namespace rt
