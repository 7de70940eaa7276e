#include "recording/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/output_buffer.h"
#include "console/signals.h"
#include "console/write_all.h"

namespace recording {

namespace {

constexpr int standard_output = 1;
constexpr int standard_error = 2;

std::string reason(const std::string& path, int error_number) { return path + ": " + std::strerror(error_number); }

// The line ends in `text`, found by memchr: a chunk of rows is counted in a few steps a row.
std::int64_t line_ends(std::string_view text) {
  std::int64_t count = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
    ++count;
    ++at;
  }
  return count;
}

// The text of the file beside standard output while the dialogue's output stands inside a line
// (after a prompt, the dialogue waiting or computing): in an unlinked temporary file, so that a
// long computation holds no memory for its rows, and in static storage, so that the ending by a
// signal writes it out too. One file at most is beside standard output: two would be one file
// named twice.
struct Held {
  int target = -1;
  int store = -1;
  std::atomic<std::int64_t> size{0};
};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
Held held;
char relay[8192];

// Appends to what is held; false when it cannot be held (no temporary file), and nothing is.
bool hold(int target, std::string_view text) {
  if (held.store < 0 && (held.store = files::open_temporary()) < 0) return false;
  const std::int64_t size = held.size;
  if (!files::seek_to(held.store, size) || !rt::write_all(held.store, text)) return false;
  held.target = target;
  held.size = size + static_cast<std::int64_t>(text.size());
  return true;
}

// The held text to its file, chunk by chunk, `went` told each chunk's bytes that went; then
// nothing is held (what did not go is dropped). False on a failed write, with errno.
// Async-signal-safe when `went` is.
template <class Went>
bool release(Went&& went) {
  const std::int64_t size = held.size;
  bool whole = true;
  for (std::int64_t at = 0; at < size && whole;) {
    const long n = files::read_at(held.store, at, relay, static_cast<std::size_t>(std::min<std::int64_t>(sizeof relay, size - at)));
    if (n <= 0) {
      errno = n == 0 ? EIO : errno;
      whole = false;
      break;
    }
    std::size_t written = 0;
    whole = rt::write_all(held.target, {relay, static_cast<std::size_t>(n)}, &written);
    went(std::string_view(relay, written));
    at += n;
  }
  const int error_number = errno;
  held.size = 0;
  files::cut_to(held.store, 0);
  errno = error_number;
  return whole;
}

// The lines of the one file written in chunks (write_buffered: the trace's), whole lines only,
// in static storage so that the ending by a signal writes them as they stand. `size` counts the
// bytes complete: a line is copied in first, then counted.
struct Waiting {
  int descriptor = -1;     // whose lines they are
  bool cut_torn = false;   // a regular file opened by its path: a torn line is cut off
  std::int64_t start = 0;  // where they go in it
  volatile std::sig_atomic_t size = 0;
};
Waiting waiting;
char chunk[1 << 16];

// Lines that wait go out with the next one when the file's last write is this long ago, so that
// a slow run's rows show up as they come (tail -f).
constexpr std::int64_t stale_nanoseconds = 100'000'000;

// Nanoseconds on a clock that only goes forward, read for every row: a coarse one where there
// is one (a few nanoseconds a reading, against some 30 for the fine one).
std::int64_t now() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec time{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
#else
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

// The waiting lines to their file from the ending by a signal, a torn one cut off where the
// write fails partway; then none wait. Async-signal-safe.
void write_waiting_from_signal() {
  const auto size = static_cast<std::size_t>(waiting.size);
  if (size == 0) return;
  std::size_t written = 0;
  if (!rt::write_all(waiting.descriptor, {chunk, size}, &written) && waiting.cut_torn) {
    std::size_t whole = written;
    while (whole > 0 && chunk[whole - 1] != '\n') --whole;
    if (whole != written) {
      files::cut_to(waiting.descriptor, waiting.start + static_cast<std::int64_t>(whole));
    }
  }
  waiting.size = 0;
}

// The ending by a signal, with the output at a line end: the lines of ours that wait go out.
void end_from_signal() {
  write_waiting_from_signal();
  if (held.size > 0) release([](std::string_view) {});
}

}  // namespace

std::optional<OutputFile> OutputFile::open_unemptied(const std::string& path, FileRefusal& refusal) {
  if (path == "-" || path == "/dev/stderr" || path == "/dev/stdout") {
    OutputFile file(path == "/dev/stdout" ? standard_output : standard_error, false, path);
    file.describe();
    return file;
  }
  bool created = false;
  bool no_reader = false;
  const int descriptor = files::open_for_writing(path, created, no_reader);
  if (descriptor < 0) {
    refusal = {no_reader ? FileRefusal::Why::no_reader : FileRefusal::Why::cannot_open, path, std::strerror(errno)};
    return std::nullopt;
  }
  OutputFile file(descriptor, true, path);
  file.created_ = created;
  file.describe();
  return file;
}

std::optional<OutputFile> OutputFile::open(const std::string& path, std::string& error) {
  FileRefusal refusal;
  std::optional<OutputFile> file = open_unemptied(path, refusal);
  if (!file || !file->empty(refusal)) {
    if (file) file->discard();
    error = refusal.path + ": " + refusal.reason;
    return std::nullopt;
  }
  return file;
}

void OutputFile::describe() {
  identity_ = files::identity_of(descriptor_);
  const auto is_stream = [this](int stream) { return files::identity_of(stream).same_as(identity_); };
  beside_output_ = is_stream(standard_output);
  // Chunks where nothing else writes between our lines and nobody watches each one come: a
  // regular file or a pipe of the run's own, not a terminal, not a standard stream's file.
  chunked_ = owned_ && (identity_.regular || identity_.pipe) && !beside_output_ && !is_stream(standard_error);
}

std::optional<FileRefusal::Why> OutputFile::clash_with_standard_streams() const {
  if (!owned_ || !identity_.regular) return std::nullopt;
  for (const int stream : {standard_output, standard_error}) {
    if (files::identity_of(stream).same_as(identity_)) {
      return stream == standard_output ? FileRefusal::Why::standard_output : FileRefusal::Why::standard_error;
    }
  }
  return std::nullopt;
}

bool OutputFile::empty(FileRefusal& refusal) {
  if (!owned_ || !identity_.regular) return true;
  if (!files::cut_to(descriptor_, 0)) {
    refusal = {FileRefusal::Why::cannot_open, path_, std::strerror(errno)};
    return false;
  }
  lines_ = 0;
  whole_size_ = 0;
  return true;
}

void OutputFile::discard() {
  const bool remove = owned_ && created_ && descriptor_ >= 0;
  close();
  if (remove) files::remove_file(path_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      owned_(other.owned_),
      path_(std::move(other.path_)),
      created_(other.created_),
      beside_output_(other.beside_output_),
      chunked_(other.chunked_),
      holding_(std::exchange(other.holding_, false)),
      identity_(other.identity_),
      lines_(other.lines_),
      whole_size_(other.whole_size_),
      last_write_(other.last_write_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    owned_ = other.owned_;
    path_ = std::move(other.path_);
    created_ = other.created_;
    beside_output_ = other.beside_output_;
    chunked_ = other.chunked_;
    holding_ = std::exchange(other.holding_, false);
    identity_ = other.identity_;
    lines_ = other.lines_;
    whole_size_ = other.whole_size_;
    last_write_ = other.last_write_;
  }
  return *this;
}

OutputFile::~OutputFile() {
  std::string ignored;
  finish(ignored);
  close();
}

void OutputFile::close() {
  if (descriptor_ >= 0 && waiting.descriptor == descriptor_) {  // a refused run's, or gone out
    waiting.size = 0;
    waiting.descriptor = -1;
  }
  if (owned_ && descriptor_ >= 0) files::close_file(descriptor_);
  descriptor_ = -1;
}

bool OutputFile::write(std::string_view lines, std::string& error) {
  if (!flush(error)) return false;  // the lines that wait go first
  // Beside the dialogue on one file: the dialogue's text so far goes first (on a terminal, the
  // clear-screen too, which would otherwise wipe what comes before it).
  if (beside_output_) rt::output::flush();
  const rt::WriteUnderWay under_way;
  if (beside_output_) {
    if (!rt::output::stands_at_line_end()) {
      if (hold(descriptor_, lines)) {
        if (!holding_) rt::output::set_ending_step(end_from_signal);
        holding_ = true;
        return true;
      }
      // No temporary file to hold it in: written at once, inside the dialogue's line.
    } else if (holding_ && !release_held(error)) {
      return false;
    }
  }
  return write_now(lines, error);
}

bool OutputFile::write_buffered(std::string_view lines, std::string& error) {
  if (!chunked_ || (waiting.size > 0 && waiting.descriptor != descriptor_)) return write(lines, error);
  if (static_cast<std::size_t>(waiting.size) + lines.size() > sizeof chunk) {
    if (!flush(error)) return false;
    if (lines.size() > sizeof chunk) {
      const rt::WriteUnderWay under_way;
      return write_now(lines, error);
    }
  }
  if (waiting.size == 0) {  // the first line of a chunk: where it goes, for a signal's ending
    waiting.descriptor = descriptor_;
    waiting.cut_torn = owned_ && identity_.regular;
    waiting.start = whole_size_;
    rt::output::set_ending_step(end_from_signal);
  }
  const auto size = static_cast<std::size_t>(waiting.size);
  std::memcpy(chunk + size, lines.data(), lines.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the bytes before the count
  waiting.size = static_cast<std::sig_atomic_t>(size + lines.size());
  return now() - last_write_ < stale_nanoseconds || flush(error);
}

bool OutputFile::flush(std::string& error) {
  if (descriptor_ < 0 || waiting.descriptor != descriptor_ || waiting.size == 0) return true;
  const rt::WriteUnderWay under_way;  // a signal meanwhile ends the run after it, none waiting
  const bool whole = write_now({chunk, static_cast<std::size_t>(waiting.size)}, error);
  waiting.size = 0;  // gone out, or dropped with the failure
  return whole;
}

bool OutputFile::finish(std::string& error) {
  if (!flush(error)) return false;
  if (!holding_) return true;
  const rt::WriteUnderWay under_way;
  rt::output::flush();  // the dialogue's last line ended, so the held lines go after it
  return release_held(error);
}

bool OutputFile::release_held(std::string& error) {
  holding_ = false;
  std::int64_t went_lines = 0;
  const bool whole = release([&went_lines](std::string_view went) { went_lines += line_ends(went); });
  lines_ += went_lines;
  if (!whole) error = reason(path_, errno);
  return whole;
}

bool OutputFile::write_now(std::string_view lines, std::string& error) {
  std::size_t written = 0;
  const bool whole = rt::write_all(descriptor_, lines, &written);
  const int error_number = errno;
  if (chunked_) last_write_ = now();
  const std::string_view went = lines.substr(0, written);
  lines_ += line_ends(went);
  const std::size_t line_end = went.rfind('\n');
  const std::int64_t start = whole_size_;
  if (line_end != std::string_view::npos) whole_size_ = start + static_cast<std::int64_t>(line_end + 1);
  if (whole) return true;
  // A torn line cut off where that is ours to do: a regular file opened by its path.
  if (owned_ && identity_.regular && static_cast<std::int64_t>(written) != whole_size_ - start) {
    files::cut_to(descriptor_, whole_size_);
  }
  error = reason(path_, error_number);
  return false;
}

void write_to_standard_error(std::string_view text) {
  std::string ignored;
  OutputFile(standard_error, false, "-").write(text, ignored);
}

}  // namespace recording
