#include "console/output_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "console/signals.h"
#include "console/terminal_modes.h"
#include "console/write_all.h"

namespace rt::output {

namespace {

constexpr std::size_t capacity = 8192;
constexpr long stale_nanoseconds = 100'000'000;

char storage[capacity];
// The bytes of storage that are complete; a signal handler may write them.
volatile std::sig_atomic_t used = 0;
volatile std::sig_atomic_t out_at_line_end = 1;
void (*ending_step)() = nullptr;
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

// Inside a WriteUnderWay, so that a signal does not cut the bytes short.
void send(const char* bytes, std::size_t size) {
  if (size == 0) return;
  if (!write_all(STDOUT_FILENO, {bytes, size})) fail();
  out_at_line_end = bytes[size - 1] == '\n';
}

void append(std::string_view bytes) {
  std::memcpy(storage + used, bytes.data(), bytes.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the bytes before the count
  used = static_cast<std::sig_atomic_t>(used + static_cast<std::sig_atomic_t>(bytes.size()));
}

// A full buffer out up to its last line end; the line begun moves to the front.
void flush_whole_lines() {
  const WriteUnderWay under_way;
  const auto size = static_cast<std::size_t>(used);
  const void* const last_line_end = ::memrchr(storage, '\n', size);
  const std::size_t whole = last_line_end ? static_cast<const char*>(last_line_end) - storage + 1 : size;
  send(storage, whole);
  std::memmove(storage, storage + whole, size - whole);
  used = static_cast<std::sig_atomic_t>(size - whole);
}

}  // namespace

void set_failure_words(std::string_view encoded) {
  failure_words_size = std::min(encoded.size(), sizeof failure_words);
  std::memcpy(failure_words, encoded.data(), failure_words_size);
}

void write(std::string_view bytes) {
  while (static_cast<std::size_t>(used) + bytes.size() > capacity) {
    const std::size_t room = capacity - static_cast<std::size_t>(used);
    append(bytes.substr(0, room));
    bytes.remove_prefix(room);
    flush_whole_lines();
  }
  append(bytes);
}

void flush() {
  clock_gettime(CLOCK_MONOTONIC, &last_flush);
  if (used == 0) return;
  const WriteUnderWay under_way;
  send(storage, static_cast<std::size_t>(used));
  used = 0;
}

void flush_if_stale() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long elapsed = (now.tv_sec - last_flush.tv_sec) * 1'000'000'000L + (now.tv_nsec - last_flush.tv_nsec);
  if (elapsed >= stale_nanoseconds) flush();
}

bool stands_at_line_end() { return out_at_line_end != 0; }

void write_at_end_from_signal(std::string_view bytes, bool whole_lines) {
  auto size = static_cast<std::size_t>(used);
  if (whole_lines) {
    const void* const last_line_end = ::memrchr(storage, '\n', size);
    size = last_line_end ? static_cast<const char*>(last_line_end) - storage + 1 : 0;
  }
  if (size > 0 && write_all(STDOUT_FILENO, {storage, size})) out_at_line_end = storage[size - 1] == '\n';
  used = 0;
  if (!bytes.empty() && write_all(STDOUT_FILENO, bytes)) out_at_line_end = bytes.back() == '\n';
  if (!out_at_line_end && write_all(STDOUT_FILENO, "\n")) out_at_line_end = 1;
  if (ending_step != nullptr) ending_step();
}

void set_ending_step(void (*step)()) { ending_step = step; }

}  // namespace rt::output
