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

// The signal that is ending the program, once one has come; the writes it waits for.
volatile std::sig_atomic_t ending_signal = 0;
volatile std::sig_atomic_t writes_under_way = 0;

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

[[noreturn]] void die_by(int signal_number) {
  if (signal_number == SIGINT) _exit(interrupted_exit_code);
  default_action(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

[[noreturn]] void end_by(int signal_number) {
  // Ctrl-C shows where it came, inside a line or not; the others end on the last whole line.
  if (signal_number == SIGINT) {
    output::write_at_end_from_signal("^C\n", false);
  } else {
    output::write_at_end_from_signal("", true);
  }
  restore_terminal();
  die_by(signal_number);
}

extern "C" void on_ending_signal(int signal_number) {
  if (ending_signal != 0) {  // a second one, maybe because the first is stuck writing: at once
    restore_terminal();
    die_by(signal_number);
  }
  ending_signal = signal_number;
  if (writes_under_way == 0) end_by(signal_number);
  // Else the write goes on (a blocked one returns EINTR and is taken up again) and ends the run.
}

extern "C" void on_abort(int signal_number) {
  restore_terminal();
  default_action(signal_number);
  _exit(128 + signal_number);
}

// The ending signals block nothing and may come again inside their handler; the others, short,
// run one at a time.
void handle(int signal_number, void (*handler)(int), bool blocks_others = true) {
  struct sigaction action{};
  action.sa_handler = handler;
  if (blocks_others) {
    sigfillset(&action.sa_mask);
  } else {
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
  }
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
  for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT}) handle(signal_number, on_ending_signal, false);
  handle(SIGABRT, on_abort, false);
  // A hang-up ignored from the start (nohup) stays ignored, as is the custom.
  struct sigaction hang_up{};
  if (sigaction(SIGHUP, nullptr, &hang_up) != 0 || hang_up.sa_handler != SIG_IGN) handle(SIGHUP, on_ending_signal, false);
  handle(SIGPIPE, SIG_IGN);
  handle(SIGTSTP, on_stop);
  handle(SIGCONT, on_continue);
  handle(SIGWINCH, on_resize);
}

WriteUnderWay::WriteUnderWay() {
  writes_under_way = writes_under_way + 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

WriteUnderWay::~WriteUnderWay() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  writes_under_way = writes_under_way - 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (writes_under_way == 0 && ending_signal != 0) end_by(ending_signal);
}

TerminalEvents take_terminal_events() {
  TerminalEvents events;
  events.resized = resized.exchange(false);
  events.continued = continued.exchange(false);
  return events;
}

bool terminal_event_pending() { return resized || continued; }

void note_terminal_resized() { resized = true; }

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
