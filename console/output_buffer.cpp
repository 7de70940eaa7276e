#include "console/output_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "console/terminal_modes.h"
#include "console/write_all.h"

namespace rt::output {

namespace {

constexpr std::size_t capacity = 8192;
constexpr long stale_nanoseconds = 100'000'000;

char storage[capacity];
// The bytes of storage that are complete; a signal handler may write them.
volatile std::sig_atomic_t used = 0;
volatile std::sig_atomic_t flushing = 0;
timespec last_flush{};

char failure_words[256];
std::size_t failure_words_size = 0;

[[noreturn]] void fail() {
  const int reason = errno;
  restore_terminal();
  if (failure_words_size > 0) {
    const std::string_view why = std::strerror(reason);
    // Nothing more to say when this fails too.
    if (write_all(STDERR_FILENO, {failure_words, failure_words_size}) && write_all(STDERR_FILENO, why)) {
      write_all(STDERR_FILENO, "\n");
    }
  }
  _exit(output_failure);
}

void write_through(const char* bytes, std::size_t size) {
  flushing = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const bool written = write_all(STDOUT_FILENO, {bytes, size});
  std::atomic_signal_fence(std::memory_order_seq_cst);
  flushing = 0;
  if (!written) fail();
}

}  // namespace

void set_failure_words(std::string_view encoded) {
  failure_words_size = std::min(encoded.size(), sizeof failure_words);
  std::memcpy(failure_words, encoded.data(), failure_words_size);
}

void write(std::string_view bytes) {
  if (static_cast<std::size_t>(used) + bytes.size() > capacity) flush();
  if (bytes.size() > capacity) {
    write_through(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(storage + used, bytes.data(), bytes.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the bytes before the count
  used = static_cast<std::sig_atomic_t>(used + static_cast<std::sig_atomic_t>(bytes.size()));
}

void flush() {
  clock_gettime(CLOCK_MONOTONIC, &last_flush);
  if (used == 0) return;
  flushing = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const bool written = write_all(STDOUT_FILENO, {storage, static_cast<std::size_t>(used)});
  used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  flushing = 0;
  if (!written) fail();
}

void flush_if_stale() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long elapsed = (now.tv_sec - last_flush.tv_sec) * 1'000'000'000L + (now.tv_nsec - last_flush.tv_nsec);
  if (elapsed >= stale_nanoseconds) flush();
}

void write_from_signal(std::string_view bytes) {
  if (!flushing) write_all(STDOUT_FILENO, {storage, static_cast<std::size_t>(used)});
  used = 0;
  write_all(STDOUT_FILENO, bytes);
}

}  // namespace rt::output
