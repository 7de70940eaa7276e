#pragma once
// A program run on a pseudo-terminal, driven byte by byte: write what a user types, read what the
// program writes, read the terminal's modes from the master side (to compare them before and
// after a run), wait for the end. Every wait has a timeout; a program still running at the end is
// killed.
//
//   PtyProcess probe({CONSOLE_PROBE, "script:int"});
//   ASSERT_TRUE(probe.read_until("..."));
//   probe.write("12\r");
//   EXPECT_EQ(probe.wait_for_exit(), 0);

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class PtyProcess {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration default_timeout{15000};

  // Runs argv[0] (a path) with the environment plus `environment` ("NAME=value"), LC_ALL=C.UTF-8
  // and TERM=xterm unless given, on a new 80x25 pseudo-terminal in its default (cooked) modes.
  explicit PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
    int go[2];
    if (pipe(go) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      close(go[1]);
      char byte = 0;
      // Waits until the parent has seen the modes before the program could change them.
      if (read(go[0], &byte, 1) != 1) _exit(126);
      close(go[0]);
      // The signals as a shell gives them to a program it starts in the foreground.
      for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) signal(signal_number, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("TERM", "xterm", 1);
      for (const auto& entry : environment) putenv(strdup(entry.c_str()));
      std::vector<char*> words;
      for (const auto& word : argv) words.push_back(const_cast<char*>(word.c_str()));
      words.push_back(nullptr);
      execv(words[0], words.data());
      _exit(127);
    }
    close(go[0]);
    if (pid_ > 0) {
      tcgetattr(master_, &initial_modes_);
      if (::write(go[1], "g", 1) != 1) {
      }
    }
    close(go[1]);
  }

  ~PtyProcess() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
  }

  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Bytes as typed.
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // The requests of a program in raw mode that the terminal mark pasted text, on at the start and
  // off at the end (terminal_modes.h): nothing on the screen.
  static constexpr std::string_view paste_marks_on = "\x1b[?2004h";
  static constexpr std::string_view paste_marks_off = "\x1b[?2004l";

  // Everything the program has written so far (after the reads below), as it shows: without the
  // paste marks' requests.
  std::string output() const {
    std::string shown = output_;
    for (const std::string_view request : {paste_marks_on, paste_marks_off}) {
      for (std::size_t at = shown.find(request); at != std::string::npos; at = shown.find(request, at)) shown.erase(at, request.size());
    }
    return shown;
  }
  // The bytes as written, the requests included.
  const std::string& raw_output() const { return output_; }

  // Reads until the output holds `text`, or the timeout.
  bool read_until(std::string_view text, Duration timeout = default_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      if (!read_some(deadline)) return output_.find(text) != std::string::npos;
    }
    return true;
  }

  // Reads what arrives within `period`.
  void read_for(Duration period) {
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (read_some(deadline)) {
    }
  }

  // The exit code once the program has ended (128 + N after death by signal N), reading its output
  // meanwhile; nullopt when it still runs after `timeout`.
  std::optional<int> wait_for_exit(Duration timeout = default_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      const auto step = std::min(deadline, std::chrono::steady_clock::now() + Duration(20));
      if (!read_some(step)) {
        pollfd none{-1, 0, 0};
        poll(&none, 0, 5);  // the master is at its end: only the exit is awaited
      }
    }
    if (status_) read_for(Duration(50));  // what is left in the master
    return status_;
  }

  // The terminal's modes now, and as they were before the program started.
  termios modes() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
  }
  const termios& initial_modes() const { return initial_modes_; }

 private:
  // One read of what is there by `deadline`; false on the timeout or the end of the output.
  bool read_some(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO: the program has closed the terminal
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  termios initial_modes_{};
  std::string output_;
  std::optional<int> status_;
};

// The modes that the program changes and must put back.
inline bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Typed at a terminal once the first prompt is up, then a key for the end: what the terminal
// shows, byte for byte, and the exit code.
inline std::string typed_session(const std::vector<std::string>& argv, const std::string& typed, std::optional<int>& code) {
  PtyProcess process(argv);
  EXPECT_TRUE(process.read_until("Введите"));
  process.write(typed);
  process.read_for(std::chrono::milliseconds(300));
  process.write(" ");
  code = process.wait_for_exit(std::chrono::seconds(20));
  process.read_for(std::chrono::milliseconds(50));
  return process.output();
}

}  // namespace test_support
