#include "signals.h"

#include <unistd.h>

#include <csignal>

#include "output_buffer.h"
#include "terminal_modes.h"

namespace rt {

namespace {

extern "C" void on_interrupt(int) {
  output::write_from_signal("^C\n");
  restore_terminal();
  _exit(interrupted_exit_code);
}

extern "C" void on_fatal_signal(int signal_number) {
  restore_terminal();
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);  // one handler at a time: each of them ends the process
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  handle(SIGINT, on_interrupt);
  for (const int signal_number : {SIGTERM, SIGQUIT, SIGABRT}) handle(signal_number, on_fatal_signal);
  // A hang-up ignored from the start (nohup) stays ignored, as is the custom.
  struct sigaction hang_up{};
  if (sigaction(SIGHUP, nullptr, &hang_up) != 0 || hang_up.sa_handler != SIG_IGN) handle(SIGHUP, on_fatal_signal);
  handle(SIGPIPE, SIG_IGN);
}

}  // namespace rt
