// The wait for a key (terminal_bytes.h) over a pipe standing for the terminal: it ends for a byte
// and for a terminal event (signals.h), also for an event whose signal comes between the test of
// the events and the wait itself.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "console/signals.h"
#include "console/terminal_bytes.h"

namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void put(char byte) const { ASSERT_EQ(write(fds[1], &byte, 1), 1); }
  int fds[2] = {-1, -1};
};

// A wait that would never end is ended by a byte, some seconds on, so that it fails the test
// instead of hanging it. A right wait ends at once and the guard quits unused.
class HangGuard {
 public:
  explicit HangGuard(const Pipe& terminal)
      : thread_([this, &terminal] {
          pollfd done{done_.fds[0], POLLIN, 0};
          if (poll(&done, 1, 5000) == 0) terminal.put('!');
        }) {}
  ~HangGuard() {
    done_.put('.');
    thread_.join();
  }

 private:
  Pipe done_;
  std::thread thread_;
};

sigset_t current_mask() {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return mask;
}

bool is_member(const sigset_t& set, int signal_number) { return sigismember(&set, signal_number) == 1; }

bool is_pending(int signal_number) {
  sigset_t pending;
  sigpending(&pending);
  return is_member(pending, signal_number);
}

struct EventCase {
  const char* name;
  int signal_number;
  bool resized;
  bool continued;
};

constexpr EventCase event_cases[] = {
    {"a change of the window's size", SIGWINCH, true, false},
    {"a continue", SIGCONT, false, true},
};

class TerminalWait : public testing::Test {
 protected:
  static void SetUpTestSuite() { rt::install_signal_handlers(); }
  void SetUp() override { rt::take_terminal_events(); }

  Pipe terminal_;
  rt::TerminalBytes bytes_{terminal_.fds[0]};
};

TEST_F(TerminalWait, EndsForAByteAndReadsNothing) {
  bytes_.unread('a');
  EXPECT_TRUE(bytes_.wait_for_byte());
  EXPECT_EQ(bytes_.next_byte(0), 'a');
  terminal_.put('b');
  EXPECT_TRUE(bytes_.wait_for_byte());
  EXPECT_TRUE(bytes_.wait_for_byte());
  EXPECT_EQ(bytes_.next_byte(0), 'b');
  EXPECT_EQ(bytes_.next_byte(0), rt::ByteSource::timed_out);
}

TEST_F(TerminalWait, EndsForAnEventHandledBeforeIt) {
  for (const EventCase& event : event_cases) {
    SCOPED_TRACE(event.name);
    raise(event.signal_number);
    ASSERT_TRUE(rt::terminal_event_pending());
    const HangGuard guard(terminal_);
    EXPECT_FALSE(bytes_.wait_for_byte());
    const rt::TerminalEvents taken = rt::take_terminal_events();
    EXPECT_EQ(taken.resized, event.resized);
    EXPECT_EQ(taken.continued, event.continued);
    EXPECT_FALSE(is_member(current_mask(), event.signal_number));
  }
}

TEST_F(TerminalWait, EndsForAnEventThatComesAfterTheTestAndBeforeTheWait) {
  // The state that such a signal leaves: it has come but its handler has not run, so no event is
  // noted yet. Here the test blocks the signal itself and raises it; the wait must let it in and
  // end for it at once, where a plain poll would sleep until the next key.
  for (const EventCase& event : event_cases) {
    SCOPED_TRACE(event.name);
    sigset_t signal_alone;
    sigemptyset(&signal_alone);
    sigaddset(&signal_alone, event.signal_number);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &signal_alone, &before);
    raise(event.signal_number);
    ASSERT_TRUE(is_pending(event.signal_number));
    ASSERT_FALSE(rt::terminal_event_pending());
    {
      const HangGuard guard(terminal_);
      EXPECT_FALSE(bytes_.wait_for_byte());
    }
    EXPECT_FALSE(is_pending(event.signal_number));
    const rt::TerminalEvents taken = rt::take_terminal_events();
    EXPECT_EQ(taken.resized, event.resized);
    EXPECT_EQ(taken.continued, event.continued);
    // The mask is the caller's again.
    EXPECT_TRUE(is_member(current_mask(), event.signal_number));
    // What a failed wait leaves: the signal let in by the mask put back, the guard's byte.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    rt::take_terminal_events();
    while (bytes_.byte_waiting(0)) bytes_.next_byte(0);
  }
}

}  // namespace
