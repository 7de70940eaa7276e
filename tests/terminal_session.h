#pragma once
// End-to-end runs of a program in a real terminal: a private tmux server (its own socket in a
// temporary directory, no configuration), one 80x25 window running the program with
// LC_ALL=C.UTF-8 and TERM=xterm. Keys are sent as a user types them; the screen is read back as
// text. Every wait has a timeout; the destructor kills the server, and with it a hung program.
//
//   TerminalSession session({PROGRAM_DIR "/integral"});
//   ASSERT_TRUE(session.wait_for_text("a="));
//   session.send_text("0");
//   session.send_key("Enter");
//   EXPECT_EQ(session.wait_for_exit(), 0);

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class TerminalSession {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration default_timeout{15000};

  // Starts `argv` (a program and its arguments; {"sh", "-c", "..."} for a shell command).
  explicit TerminalSession(const std::vector<std::string>& argv, int width = 80, int height = 25) {
    // A small shell runs the program and records its status (tmux may lose a pane's status). It
    // catches the signals rather than ignoring them, so that the program gets them unchanged.
    static const std::string recorder = R"(trap : INT QUIT TERM HUP; "$@"; echo $? >"$0")";
    std::string directory_template = (std::filesystem::temp_directory_path() / "terminal-XXXXXX").string();
    if (mkdtemp(directory_template.data()) == nullptr) return;
    directory_ = directory_template;
    socket_ = directory_ + "/socket";
    std::vector<std::string> command = {
        "start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
        // No "Pane is dead" line: it would scroll the screen by a line.
        "set-option", "-g", "remain-on-exit-format", "", ";",
        "set-option", "-g", "scroll-on-clear", "off", ";",
        "set-option", "-g", "default-size", std::to_string(width) + "x" + std::to_string(height), ";",
        "new-session", "-d", "-s", "run", "-x", std::to_string(width), "-y", std::to_string(height),
        "env", "LC_ALL=C.UTF-8", "TERM=xterm", "sh", "-c", recorder, status_file()};
    command.insert(command.end(), argv.begin(), argv.end());
    started_ = tmux(command).has_value();
  }

  ~TerminalSession() {
    if (!directory_.empty()) {
      if (!wait_for_exit(Duration(0))) {
        const pid_t pid = program_pid();
        if (pid > 0) kill(pid, SIGKILL);  // a hung program
      }
      tmux({"kill-server"});
      std::error_code ignored;
      std::filesystem::remove_all(directory_, ignored);
    }
  }

  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return started_; }

  // Literal text, typed character by character.
  void send_text(const std::string& text) { tmux({"send-keys", "-t", "run", "-l", "--", text}); }
  // A named key: Enter, Escape, BSpace, Up, Down, Left, Right, Home, End, F1, C-c, ...
  void send_key(const std::string& key) { tmux({"send-keys", "-t", "run", key}); }

  // The window (and the program's terminal) resized, as a user drags its frame.
  void resize(int width, int height) {
    tmux({"resize-window", "-t", "run", "-x", std::to_string(width), "-y", std::to_string(height)});
  }

  // The visible screen, one string a line, trailing blanks removed.
  std::vector<std::string> screen_lines() const {
    std::vector<std::string> lines;
    std::istringstream text(screen());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  std::string screen() const { return tmux({"capture-pane", "-p", "-t", "run"}).value_or(""); }

  // Polls the screen until it shows `text`.
  bool wait_for_text(const std::string& text, Duration timeout = default_timeout) const {
    return poll_until([&] { return screen().find(text) != std::string::npos; }, timeout);
  }

  // The program's exit code once it has ended (128 + N after death by signal N), nullopt when it
  // still runs after `timeout`. The screen stays readable after the end.
  std::optional<int> wait_for_exit(Duration timeout = default_timeout) const {
    std::optional<int> status;
    poll_until(
        [&] {
          std::ifstream file(status_file());
          std::string line;
          if (!std::getline(file, line) || file.eof() || line.empty()) return false;  // not yet written whole
          status = std::atoi(line.c_str());
          return true;
        },
        timeout);
    return status;
  }

  // The program's process (the recording shell's child), for signals sent from outside; -1 when
  // it is not (or no longer) running. Send a signal only once the program has shown its first text.
  pid_t program_pid() const {
    pid_t pid = -1;
    poll_until(
        [&] {
          const auto shell = tmux({"display-message", "-p", "-t", "run", "#{pane_pid}"});
          if (!shell || shell->empty()) return false;
          const std::string shell_pid = std::to_string(std::atol(shell->c_str()));
          std::ifstream children("/proc/" + shell_pid + "/task/" + shell_pid + "/children");
          long child = 0;
          if (!(children >> child) || child <= 0) return false;
          pid = static_cast<pid_t>(child);
          return true;
        },
        Duration(2000));
    return pid;
  }

 private:
  template <typename Condition>
  static bool poll_until(Condition condition, Duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (condition()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(Duration(20));
    }
  }

  // Runs one tmux client command on the private server; its standard output, or nullopt when it
  // fails or hangs (then it is killed).
  std::optional<std::string> tmux(const std::vector<std::string>& arguments) const {
    if (socket_.empty()) return std::nullopt;
    std::vector<std::string> words = {"tmux", "-u", "-S", socket_, "-f", "/dev/null"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
      close(out[0]);
      close(out[1]);
      return std::nullopt;
    }
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(out[1], 1);
      dup2(null, 2);
      close(out[0]);
      close(out[1]);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("TMUX");
      execvp("tmux", argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool hung = false;
    while (true) {
      const auto left = std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        hung = true;
        break;
      }
      pollfd ready{out[0], POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (hung) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
  }

  std::string status_file() const { return directory_ + "/status"; }

  std::string directory_;
  std::string socket_;
  bool started_ = false;
};

}  // namespace test_support
