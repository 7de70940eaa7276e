#include "recording/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace recording::files {

namespace {

int open_retrying(const std::string& path, int flags) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

int open_for_writing(const std::string& path, bool& created, bool& no_reader) {
  // A FIFO or a device is opened without waiting; its writes wait again (below).
  constexpr int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  created = false;
  no_reader = false;
  int descriptor = open_retrying(path, flags);
  if (descriptor < 0 && errno == ENOENT) {
    descriptor = open_retrying(path, flags | O_CREAT | O_EXCL);
    created = descriptor >= 0;
    // A link to a file yet to be made (or a file made meanwhile): made through the link, and so
    // not removed again when the run is refused.
    if (descriptor < 0 && errno == EEXIST) descriptor = open_retrying(path, flags | O_CREAT);
  }
  if (descriptor < 0) {
    const int error_number = errno;
    struct stat status{};
    no_reader = error_number == ENXIO && ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    errno = error_number;
    return -1;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

Identity identity_of(int fd) {
  struct stat status{};
  if (::fstat(fd, &status) != 0) return {};
  return {true, S_ISREG(status.st_mode), S_ISFIFO(status.st_mode), static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino)};
}

bool cut_to(int fd, std::int64_t size) {
  int result;
  do {
    result = ::ftruncate(fd, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 && seek_to(fd, size);
}

void close_file(int fd) { ::close(fd); }  // not retried: the descriptor is gone either way

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

int open_temporary() {
  std::FILE* file = std::tmpfile();  // created unlinked, or unlinked at once
  if (file == nullptr) return -1;
  const int fd = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 3);
  std::fclose(file);
  return fd;
}

long read_at(int fd, std::int64_t at, char* buffer, std::size_t size) {
  if (!seek_to(fd, at)) return -1;
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool seek_to(int fd, std::int64_t at) { return ::lseek(fd, static_cast<off_t>(at), SEEK_SET) == at; }

}  // namespace recording::files
