#include "console/terminal_modes.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace rt {

namespace {

termios saved{};
termios taken{};
int saved_fd = -1;
// The program has changed the modes (and keeps `taken` to put them back after a stop).
volatile std::sig_atomic_t modes_changed = 0;
// The changed modes are in force now (not while the program is stopped).
volatile std::sig_atomic_t modes_in_force = 0;
// In raw mode the terminal is asked to mark pasted text (bracketed paste), so that a paste is read
// as typed lines only (terminal_input.h); a terminal without the mode ignores the request. The
// request is the terminal's state, not a mode of termios: it is withdrawn on every way out too.
volatile std::sig_atomic_t pastes_marked = 0;

void mark_pastes(bool on) {
  constexpr char marks_on[] = "\x1b[?2004h";
  constexpr char marks_off[] = "\x1b[?2004l";
  // Async-signal-safe; a failure leaves nothing to do.
  if (::write(STDOUT_FILENO, on ? marks_on : marks_off, sizeof marks_on - 1) < 0) return;
}

bool change_modes(int fd, void (*change)(termios&)) {
  if (modes_changed || tcgetattr(fd, &saved) != 0) return false;
  taken = saved;
  change(taken);
  saved_fd = fd;
  modes_changed = 1;
  modes_in_force = 1;
  if (tcsetattr(fd, TCSANOW, &taken) != 0) {
    modes_changed = 0;
    modes_in_force = 0;
    return false;
  }
  return true;
}

}  // namespace

bool is_terminal(int fd) { return isatty(fd) == 1; }

int terminal_columns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool enter_raw_mode(int fd) {
  const bool raw = change_modes(fd, [](termios& modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK | PARMRK);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = 3;  // Ctrl-C, whatever it was
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = 26;  // Ctrl-Z suspends, as in other full-screen programs
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  });
  if (raw) {
    pastes_marked = 1;
    mark_pastes(true);
  }
  return raw;
}

bool enter_quiet_interrupt_mode(int fd) {
  return change_modes(fd, [](termios& modes) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    modes.c_lflag |= NOFLSH;
  });
}

void restore_terminal() {
  if (!modes_changed) return;
  modes_changed = 0;
  if (!modes_in_force) return;  // stopped and not yet back in the foreground: the saved modes are there
  modes_in_force = 0;
  if (pastes_marked) mark_pastes(false);
  tcsetattr(saved_fd, TCSANOW, &saved);
}

void suspend_terminal_modes() {
  if (!modes_changed || !modes_in_force) return;
  modes_in_force = 0;
  if (pastes_marked) mark_pastes(false);
  tcsetattr(saved_fd, TCSANOW, &saved);
}

void resume_terminal_modes() {
  if (!modes_changed || modes_in_force) return;
  // From the background, setting the modes would stop the program again (or, with SIGTTOU
  // blocked as in a handler, take the terminal from the shell): wait for the next continue.
  if (tcgetpgrp(saved_fd) != getpgrp()) return;
  modes_in_force = 1;
  tcsetattr(saved_fd, TCSANOW, &taken);
  if (pastes_marked) mark_pastes(true);
}

}  // namespace rt
