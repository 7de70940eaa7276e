#pragma once
// A built program run with its standard output and error on pipes that the test reads when it
// chooses (or leaves full), so that it can be signalled in the middle of a run: standard input
// /dev/null, an environment of LC_ALL=C.UTF-8, the signals as a shell gives them, no core dump.
// Every wait has a timeout; a program still running at the end is killed.
//
//   PipeProcess probe({CONSOLE_PROBE, "script:rows=3000;spin"});
//   ASSERT_TRUE(probe.read_until("row 2000\n"));
//   probe.signal(SIGTERM);
//   EXPECT_EQ(probe.wait_for_end(), PipeProcess::End::by_signal(SIGTERM));

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class PipeProcess {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration default_timeout{15000};

  // How the program ended: its exit code, or the signal that ended it.
  struct End {
    int exit_code = -1;
    int signal = 0;
    static End exited(int code) { return {code, 0}; }
    static End by_signal(int signal_number) { return {-1, signal_number}; }
    bool operator==(const End&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const End& end) {
      return end.signal != 0 ? os << "signal " << end.signal : os << "exit " << end.exit_code;
    }
  };

  explicit PipeProcess(const std::vector<std::string>& argv) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
      close(out[0]), close(out[1]);
      return;
    }
    std::vector<char*> words;
    for (const auto& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    std::string locale = "LC_ALL=C.UTF-8";
    char* envp[] = {locale.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal_number, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      execve(words[0], words.data(), envp);
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    if (pid_ < 0) close_pipes();
  }

  ~PipeProcess() {
    if (pid_ > 0 && !end_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close_pipes();
  }

  PipeProcess(const PipeProcess&) = delete;
  PipeProcess& operator=(const PipeProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void signal(int signal_number) const { kill(pid_, signal_number); }

  // What the program has written so far (after the reads below).
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }

  // Reads until standard output holds `text`, or the timeout.
  bool read_until(std::string_view text, Duration timeout = default_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out_text_.find(text) == std::string::npos) {
      if (!read_some(deadline)) return out_text_.find(text) != std::string::npos;
    }
    return true;
  }

  // Reads what arrives within `period`.
  void read_for(Duration period) {
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (read_some(deadline)) {
    }
  }

  // Waits, reading nothing, until standard output's pipe is full and the program waits in a
  // write to it; false at the timeout.
  bool wait_until_output_is_full(Duration timeout = default_timeout) const {
    const int capacity = fcntl(out_, F_GETPIPE_SZ);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int queued = 0;
      std::string waits_in;
      std::ifstream(("/proc/" + std::to_string(pid_) + "/wchan").c_str()) >> waits_in;
      if (ioctl(out_, FIONREAD, &queued) == 0 && queued > capacity / 2 && waits_in.find("pipe_write") != std::string::npos) {
        return true;
      }
      usleep(1000);
    }
    return false;
  }

  // Waits for the program to end reading nothing (a full pipe stays full); nullopt when it still
  // runs after `timeout`.
  std::optional<End> wait_for_end_unread(Duration timeout = default_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!end_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        end_ = WIFEXITED(status) ? End::exited(WEXITSTATUS(status)) : End::by_signal(WTERMSIG(status));
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      usleep(1000);
    }
    return end_;
  }

  // Waits until the program has taken `signal_number` (it is no longer pending); false at the
  // timeout.
  bool wait_until_taken(int signal_number, Duration timeout = default_timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const unsigned long long bit = 1ull << (signal_number - 1);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      unsigned long long pending = 0;
      for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) pending |= std::stoull(line.substr(7), nullptr, 16);
      }
      if ((pending & bit) == 0) return true;
      usleep(1000);
    }
    return false;
  }

  // Reads both outputs to their end and waits for the program to end; nullopt when it still runs
  // after `timeout`.
  std::optional<End> wait_for_end(Duration timeout = default_timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while ((out_ >= 0 || err_ >= 0) && read_some(deadline)) {
    }
    return wait_for_end_unread(std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now()));
  }

 private:
  // One read of what either output has by `deadline`; false on the timeout or once both ended.
  bool read_some(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0 || (out_ < 0 && err_ < 0)) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
    for (pollfd& ready : fds) {
      if (ready.fd < 0 || ready.revents == 0) continue;
      const bool is_out = ready.fd == out_;
      char buffer[4096];
      const ssize_t n = read(ready.fd, buffer, sizeof buffer);
      if (n > 0) {
        (is_out ? out_text_ : err_text_).append(buffer, static_cast<std::size_t>(n));
      } else {
        int& fd = is_out ? out_ : err_;
        close(fd);
        fd = -1;
      }
    }
    return true;
  }

  void close_pipes() {
    for (int* fd : {&out_, &err_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_text_;
  std::string err_text_;
  std::optional<End> end_;
};

}  // namespace test_support
