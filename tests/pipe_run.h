#pragma once
// Runs a built program with its input on a pipe, as `printf '...' | program` would: the given
// text on stdin, stdout and stderr collected, an environment of LC_ALL=C.UTF-8 only. The input is
// fed with poll alongside the output, so a large input cannot deadlock against a full output pipe;
// a child still running at the timeout is killed, so a hang fails the test instead of the suite.
//
//   const test_support::PipeRun run = test_support::run_on_pipe(PROGRAM_DIR "/integral", "2\n0\n1\n0.001\n");
//   EXPECT_EQ(run.exit_code, 0);
//   EXPECT_NE(run.out.find("..."), std::string::npos);

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace test_support {

struct PipeRun {
  std::string out;      // everything written to stdout
  std::string err;      // everything written to stderr
  int exit_code = -1;   // the exit status, or -1 when the program ended by a signal
  int signal = 0;       // the signal that ended it, 0 when it exited
  bool timed_out = false;  // killed at the timeout
};

// A built program: PROGRAM_DIR/name.
inline std::string program_path(const std::string& name) { return std::string(PROGRAM_DIR) + "/" + name; }

namespace pipe_run_detail {

inline void close_if_open(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace pipe_run_detail

// `arguments` follow the program name (e.g. {"--help"}).
inline PipeRun run_on_pipe(const std::string& program, const std::string& input,
                           const std::vector<std::string>& arguments = {},
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
  using pipe_run_detail::close_if_open;
  PipeRun run;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0) return run;
  if (pipe(out_pipe) != 0) {
    close(in_pipe[0]), close(in_pipe[1]);
    return run;
  }
  if (pipe(err_pipe) != 0) {
    close(in_pipe[0]), close(in_pipe[1]), close(out_pipe[0]), close(out_pipe[1]);
    return run;
  }

  // Everything the child needs is prepared before fork: only async-signal-safe calls after it.
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C.UTF-8";
  char* envp[] = {locale.data(), nullptr};

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  int to_child = in_pipe[1], from_out = out_pipe[0], from_err = err_pipe[0];
  if (pid < 0) {
    close_if_open(to_child), close_if_open(from_out), close_if_open(from_err);
    return run;
  }
  // A program that stops reading early must not kill the test with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  if (input.empty()) close_if_open(to_child);

  std::size_t written = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (from_out >= 0 || from_err >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      break;
    }
    pollfd fds[3];
    int count = 0;
    if (to_child >= 0) fds[count++] = {to_child, POLLOUT, 0};
    if (from_out >= 0) fds[count++] = {from_out, POLLIN, 0};
    if (from_err >= 0) fds[count++] = {from_err, POLLIN, 0};
    if (poll(fds, count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int k = 0; k < count; ++k) {
      if (fds[k].revents == 0) continue;
      if (fds[k].fd == to_child) {
        const ssize_t n = write(to_child, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) close_if_open(to_child);
      } else {
        char buffer[4096];
        const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
        if (n > 0) {
          (fds[k].fd == from_out ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          close_if_open(fds[k].fd == from_out ? from_out : from_err);
        }
      }
    }
  }
  close_if_open(to_child), close_if_open(from_out), close_if_open(from_err);

  int status = 0;
  bool reaped = false;
  if (run.timed_out) kill(pid, SIGKILL);
  // The outputs may close before the child ends: wait for it, still within the timeout.
  while (!run.timed_out) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      reaped = true;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    usleep(1000);
  }
  if (run.timed_out) reaped = waitpid(pid, &status, 0) == pid;
  sigaction(SIGPIPE, &previous, nullptr);

  if (reaped && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (reaped && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace test_support
