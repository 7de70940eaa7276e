#include "console/signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "console/output_buffer.h"
#include "console/terminal_modes.h"

namespace rt {

namespace {

// Set by the handlers, exchanged by the console: lock-free, so safe in a handler.
std::atomic<bool> resized{false};
std::atomic<bool> continued{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_interrupt(int) {
  output::write_from_signal("^C\n");
  restore_terminal();
  _exit(interrupted_exit_code);
}

// The signal again, with its default action and unblocked: the death or the stop it means.
void default_action(int signal_number) {
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
}

extern "C" void on_fatal_signal(int signal_number) {
  restore_terminal();
  default_action(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);  // one handler at a time
  sigaction(signal_number, &action, nullptr);
}

extern "C" void on_stop(int signal_number) {
  suspend_terminal_modes();
  default_action(signal_number);  // stopped here; the continue goes on below
  handle(signal_number, on_stop);
  // Also where the system has discarded the stop (a process group that no shell would continue).
  resume_terminal_modes();
}

extern "C" void on_continue(int) {
  resume_terminal_modes();
  continued = true;
}

extern "C" void on_resize(int) { resized = true; }

}  // namespace

void install_signal_handlers() {
  handle(SIGINT, on_interrupt);
  for (const int signal_number : {SIGTERM, SIGQUIT, SIGABRT}) handle(signal_number, on_fatal_signal);
  // A hang-up ignored from the start (nohup) stays ignored, as is the custom.
  struct sigaction hang_up{};
  if (sigaction(SIGHUP, nullptr, &hang_up) != 0 || hang_up.sa_handler != SIG_IGN) handle(SIGHUP, on_fatal_signal);
  handle(SIGPIPE, SIG_IGN);
  handle(SIGTSTP, on_stop);
  handle(SIGCONT, on_continue);
  handle(SIGWINCH, on_resize);
}

TerminalEvents take_terminal_events() {
  TerminalEvents events;
  events.resized = resized.exchange(false);
  events.continued = continued.exchange(false);
  return events;
}

bool terminal_event_pending() { return resized || continued; }

TerminalEventsBlocked::TerminalEventsBlocked() {
  sigset_t events;
  sigemptyset(&events);
  sigaddset(&events, SIGWINCH);
  sigaddset(&events, SIGCONT);
  sigprocmask(SIG_BLOCK, &events, &saved_mask_);
  wait_mask_ = saved_mask_;
  sigdelset(&wait_mask_, SIGWINCH);
  sigdelset(&wait_mask_, SIGCONT);
}

TerminalEventsBlocked::~TerminalEventsBlocked() { sigprocmask(SIG_SETMASK, &saved_mask_, nullptr); }

}  // namespace rt
