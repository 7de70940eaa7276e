#include "console/standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rt {

namespace {

// Writes as much as the descriptor takes now; true when that is all of it.
bool write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Moves `fd` to standard input. When standard input was closed, the pipe got descriptor 0
// itself and stays there.
bool become_standard_input(int fd) {
  if (fd == STDIN_FILENO) return true;
  const bool moved = ::dup2(fd, STDIN_FILENO) == STDIN_FILENO;
  ::close(fd);
  return moved;
}

// A pipe already holding the text and closed for writing; false when the text does not fit in
// it without waiting (the pipe's capacity), as nothing reads it until the dialogue runs.
bool through_pipe(std::string_view text) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  const bool whole = ::fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0 && write_whole(ends[1], text);
  ::close(ends[1]);
  if (!whole) {
    ::close(ends[0]);
    return false;
  }
  return become_standard_input(ends[0]);
}

bool through_temporary_file(std::string_view text) {
  std::FILE* file = std::tmpfile();  // created unlinked, or unlinked at once
  if (file == nullptr) return false;
  const int fd = ::dup(::fileno(file));
  std::fclose(file);
  if (fd < 0) return false;
  if (!write_whole(fd, text) || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return false;
  }
  return become_standard_input(fd);
}

}  // namespace

bool make_standard_input(std::string_view text) { return through_pipe(text) || through_temporary_file(text); }

}  // namespace rt
