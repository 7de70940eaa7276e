#pragma once
// The system calls of the files a run writes beside its dialogue (output_file.cpp), on POSIX
// systems and on Windows alike. A descriptor is the C library's; paths are UTF-8 (on Windows
// opened through the wide functions, so that they may hold any character). A call interrupted by
// a signal is made again.

#include <cstddef>
#include <cstdint>
#include <string>

namespace recording::files {

// Opens `path` for writing, without emptying it and without waiting (a missing file is created,
// `created` then true). -1 on failure, with errno; `no_reader` is then true for a FIFO that
// nothing reads, which opening would wait for.
int open_for_writing(const std::string& path, bool& created, bool& no_reader);

// Which file a descriptor writes: two descriptors of one file have the same identity.
struct Identity {
  bool known = false;
  bool regular = false;  // a file on a disk, which can be cut back
  bool pipe = false;     // a pipe or a FIFO
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool same_as(const Identity& other) const {
    return known && other.known && device == other.device && file == other.file;
  }
};
Identity identity_of(int fd);

// The file cut (or grown) to `size` bytes, the next write going there; false with errno.
// Async-signal-safe (the ending by a signal cuts off a torn line).
bool cut_to(int fd, std::int64_t size);
void close_file(int fd);
void remove_file(const std::string& path);

// A temporary file for reading and writing, removed when closed (or at once); -1 when none.
int open_temporary();
// Reads up to `size` bytes at `at`; how many (0 at the end), -1 with errno.
long read_at(int fd, std::int64_t at, char* buffer, std::size_t size);
// The next write to `fd` goes to `at`.
bool seek_to(int fd, std::int64_t at);

}  // namespace recording::files
