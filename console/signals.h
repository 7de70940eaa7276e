#pragma once
// What the signals do to a run. Ctrl-C (SIGINT, typed or sent): the text written so far goes out,
// then "^C" and a line end, the terminal restored, exit code 255. SIGTERM, SIGHUP and SIGQUIT:
// every whole line written so far goes out (a line still being written does not), then a line
// end unless the output stands at one (after a prompt), the terminal restored, then the usual
// death by that signal (a SIGHUP ignored from the start, as under nohup, stays ignored).
// SIGABRT: the terminal restored, then that death. SIGPIPE is ignored, so
// a closed output shows as a failed write (output_buffer.h).
//
// The handlers block no signal: when the ending's own write is stuck (a full pipe nobody reads),
// a second signal ends the program at once, with that signal's code.
//
// A stop (SIGTSTP: Ctrl-Z typed, or sent) puts the terminal's modes back and
// then stops the usual way; a continue (SIGCONT) takes the program's modes again. A continue and
// a change of the window's size (SIGWINCH) are noted for the console, which waits for keys: it
// takes the new width and shows the typed line again (terminal_input.h).
//
// On Windows the console's control events stand for the signals (windows/signals.cpp): Ctrl-C
// and Ctrl-Break as SIGINT, closing the window, logging off and shutting down as SIGHUP but with
// exit code 255; a change of the window's size comes among the key events (note_terminal_resized).

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace rt {

constexpr int interrupted_exit_code = 255;

void install_signal_handlers();

// A write under way to standard output or to a file beside it, with the bookkeeping around it.
// A signal that ends the program meanwhile lets it finish, so that what it writes is whole, and
// ends the program once the outermost of them is done. Nested ones count as one.
class WriteUnderWay {
 public:
  WriteUnderWay();
  ~WriteUnderWay();
  WriteUnderWay(const WriteUnderWay&) = delete;
  WriteUnderWay& operator=(const WriteUnderWay&) = delete;
};

// What has happened to the terminal since the last call; each is reported once.
struct TerminalEvents {
  bool resized = false;
  bool continued = false;
  bool any() const { return resized || continued; }
};
TerminalEvents take_terminal_events();
// True when an event waits for take_terminal_events (a wait for a key ends for it).
bool terminal_event_pending();
// A change of the window's size that the console reports among its input events (Windows),
// noted as the signal of one is.
void note_terminal_resized();

#if !defined(_WIN32)

// Blocks the events' signals while it lives: one that comes after a test of
// terminal_event_pending stays pending until a ppoll with `wait_mask` lets it in atomically, so
// that wait ends at once instead of at the next key.
class TerminalEventsBlocked {
 public:
  TerminalEventsBlocked();
  ~TerminalEventsBlocked();
  TerminalEventsBlocked(const TerminalEventsBlocked&) = delete;
  TerminalEventsBlocked& operator=(const TerminalEventsBlocked&) = delete;

  // The mask from before, with the events' signals let in.
  const sigset_t& wait_mask() const { return wait_mask_; }

 private:
  sigset_t saved_mask_;
  sigset_t wait_mask_;
};

#endif

}  // namespace rt
