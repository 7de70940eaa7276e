#pragma once
// The terminal: whether a descriptor is one, its width, and its modes. The modes are saved once
// when the program takes the terminal over, restored on every way out (the normal end, a runtime
// error, Ctrl-C, a fatal signal, a failed write). Restoring uses TCSANOW, so typed keys not yet
// read stay for the shell. On Windows the terminal is the console window, its modes the console
// modes of its input and output (windows/terminal_modes.cpp).

namespace rt {

// Whether `fd` is a terminal (a console window on Windows), and the columns of the terminal on
// standard output (80 when it does not say).
bool is_terminal(int fd);
int terminal_columns();

// Raw input on `fd` (a terminal): no canonical lines, no echo, CR kept as CR, no flow control;
// output processing stays on; Ctrl-C stays a SIGINT, and the output queue is not discarded by it.
// Ctrl-Z stays a stop (SIGTSTP), Ctrl-\ arrives as a plain byte. The terminal on standard output is asked to mark
// pasted text (bracketed paste) until the modes are restored. False when the modes cannot be set.
bool enter_raw_mode(int fd);

// For standard output a terminal but standard input not: only keeps a Ctrl-C from discarding the
// text already written and from being echoed by the terminal (the program writes "^C" itself).
bool enter_quiet_interrupt_mode(int fd);

// Puts the saved modes back (once is enough; later calls do nothing). Async-signal-safe.
void restore_terminal();

// For a stop and the continue after it: the saved modes back while the program is stopped, the
// program's own modes again once it is continued in the terminal's foreground (in the background
// they wait for the next continue). Nothing when the modes were never changed. Async-signal-safe.
void suspend_terminal_modes();
void resume_terminal_modes();

}  // namespace rt
