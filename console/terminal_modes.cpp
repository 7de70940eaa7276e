/*
 * Changes a terminal's modes for the program and later puts the old ones back. Both entry
 * functions pass a small edit to change_modes, which keeps the modes it found and raises a flag.
 * restore_terminal acts only while that flag is up, so repeated calls are harmless.
 */
#include "terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace rt {

namespace {

termios saved{};
int saved_fd = -1;
volatile std::sig_atomic_t modes_changed = 0;

bool change_modes(int fd, void (*change)(termios&)) {
  if (modes_changed || tcgetattr(fd, &saved) != 0) return false;
  termios modes = saved;
  change(modes);
  saved_fd = fd;
  // Raised before the modes change, so that a signal handler running right after the change
  // already finds them to restore.
  modes_changed = 1;
  if (tcsetattr(fd, TCSANOW, &modes) != 0) {
    modes_changed = 0;
    return false;
  }
  return true;
}

}  // namespace

bool enter_raw_mode(int fd) {
  return change_modes(fd, [](termios& modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK | PARMRK);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = 3;  // Ctrl-C, whatever it was
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  });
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
  tcsetattr(saved_fd, TCSANOW, &saved);
}

}  // namespace rt
