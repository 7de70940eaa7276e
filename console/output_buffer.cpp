#include "console/output_buffer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/signals.h"
#include "console/terminal_modes.h"
#include "console/write_all.h"

namespace rt::output {

namespace {

constexpr std::size_t capacity = 8192;
constexpr std::chrono::milliseconds stale_after{100};
constexpr int standard_output = 1;
constexpr int standard_error = 2;

char storage[capacity];
// The bytes of storage that are complete; a signal handler may write them.
volatile std::sig_atomic_t used = 0;
volatile std::sig_atomic_t out_at_line_end = 1;
void (*ending_step)() = nullptr;
std::chrono::steady_clock::time_point last_flush{};

char failure_words[256];
std::size_t failure_words_size = 0;

[[noreturn]] void fail() {
  const int reason = errno;
  restore_terminal();
  // What waits beside the dialogue goes out as in the ending by a signal: a trace keeps its rows.
  if (ending_step != nullptr) ending_step();
  if (failure_words_size > 0) {
    const std::string_view why = std::strerror(reason);
    // Nothing more to say when this fails too.
    if (write_all(standard_error, {failure_words, failure_words_size}) && write_all(standard_error, why)) {
      write_all(standard_error, "\n");
    }
  }
  std::_Exit(output_failure);
}

// The bytes up to the last line end among the first `size` of storage; none without one.
// Async-signal-safe.
std::size_t whole_lines_in(std::size_t size) {
  while (size > 0 && storage[size - 1] != '\n') --size;
  return size;
}

// Inside a WriteUnderWay, so that a signal does not cut the bytes short.
void send(const char* bytes, std::size_t size) {
  if (size == 0) return;
  if (!write_all(standard_output, {bytes, size})) fail();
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
  const std::size_t lines = whole_lines_in(size);
  const std::size_t whole = lines > 0 ? lines : size;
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
  last_flush = std::chrono::steady_clock::now();
  if (used == 0) return;
  const WriteUnderWay under_way;
  send(storage, static_cast<std::size_t>(used));
  used = 0;
}

void flush_if_stale() {
  if (std::chrono::steady_clock::now() - last_flush >= stale_after) flush();
}

bool stands_at_line_end() { return out_at_line_end != 0; }

void write_at_end_from_signal(std::string_view bytes, bool whole_lines) {
  auto size = static_cast<std::size_t>(used);
  if (whole_lines) size = whole_lines_in(size);
  if (size > 0 && write_all(standard_output, {storage, size})) out_at_line_end = storage[size - 1] == '\n';
  used = 0;
  if (!bytes.empty() && write_all(standard_output, bytes)) out_at_line_end = bytes.back() == '\n';
  if (!out_at_line_end && write_all(standard_output, "\n")) out_at_line_end = 1;
  if (ending_step != nullptr) ending_step();
}

void set_ending_step(void (*step)()) { ending_step = step; }

}  // namespace rt::output
