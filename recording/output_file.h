#pragma once
// A file that a run writes beside its dialogue, named on the command line: a path, "-" or
// /dev/stderr for standard error, /dev/stdout for standard output. write() writes straight away
// (rt::write_all: write(2), or WriteFile on Windows). write_buffered() (the trace's rows) does so
// too on a standard stream's file, a terminal or a device, where each line is to be seen as it
// comes; on a regular file or a pipe of the run's own the lines wait in one buffer in static
// storage and go out in chunks of up to 64 KiB: when the buffer is full, with the next line once
// the last write is a tenth of a second ago, at finish() and on the way out (the destructor), and
// from the ending by a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or by a failed write to standard
// output (the ending step of output_buffer.h). A line is copied in before it is counted and a
// chunk goes out inside a WriteUnderWay (signals.h), so that a signal writes only whole lines,
// each once. What a run killed outright (SIGKILL) leaves is the chunks gone out before, whole
// lines.
//
// Opening neither empties nor waits: the entry checks both files first (recording.h) and empties
// them only then. What is written is whole lines, and a line goes whole or not at all where the
// file allows: a write (a line or a chunk) that fails partway through a line cuts a regular file
// back to the line before; on a pipe, a terminal or a standard stream the torn line stays,
// without its line end. On the file of standard output (the trace on standard error, with
// standard error the same file), text goes only where the dialogue's output stands at a line end,
// and waits meanwhile (output_buffer.h), so that neither breaks a line of the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "recording/file_system.h"

namespace recording {

// Why a file named on the command line is not taken (the run does not start).
struct FileRefusal {
  enum class Why {
    cannot_open,      // `reason` is strerror's
    no_reader,        // a FIFO that nothing reads: opening it would wait
    named_twice,      // --trace and --plot name one file
    standard_output,  // a regular file that standard output already writes
    standard_error,   // and standard error
  };
  Why why = Why::cannot_open;
  std::string path;
  std::string reason;
};

class OutputFile {
 public:
  // Opens the file at path for writing, without emptying it (a missing one is created) and
  // without waiting (a FIFO that nothing reads is refused); "-" and /dev/stderr are standard
  // error, /dev/stdout standard output, left open at the end.
  static std::optional<OutputFile> open_unemptied(const std::string& path, FileRefusal& refusal);
  // open_unemptied, then emptied: for one file alone. On failure the reason in `error`
  // ("trace.csv: No such file or directory").
  static std::optional<OutputFile> open(const std::string& path, std::string& error);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Both write to one file, whatever the paths that name it.
  bool same_file(const OutputFile& other) const { return identity_.same_as(other.identity_); }
  // A regular file opened by its path that standard output or standard error writes as well:
  // their writes would overwrite each other.
  std::optional<FileRefusal::Why> clash_with_standard_streams() const;

  // Empties a regular file that was there before; false with the reason in `refusal`.
  bool empty(FileRefusal& refusal);
  // Closes the file of a run refused, removing it when open created it.
  void discard();

  // `lines` (whole lines), write after write, a write interrupted by a signal (EINTR) retried.
  // On failure false, with the reason in `error` as open gives it.
  bool write(std::string_view lines, std::string& error);
  // `lines` (whole lines) as write does, or, on a regular file or a pipe of the run's own, into
  // the buffer, to go out with others (above; one file at a time has the buffer). A chunk's
  // failure is told by the call that writes it: this one, a later one or finish().
  bool write_buffered(std::string_view lines, std::string& error);
  // Whatever waits (in the buffer, or for the dialogue's line end) goes out now: the run is over.
  bool finish(std::string& error);

  // The whole lines in the file so far.
  std::int64_t lines() const { return lines_; }
  const std::string& path() const { return path_; }

 private:
  friend void write_to_standard_error(std::string_view text);
  OutputFile(int descriptor, bool owned, std::string path) : descriptor_(descriptor), owned_(owned), path_(std::move(path)) {}
  // The file's kind and identity, and whether standard output writes it too.
  void describe();
  bool write_now(std::string_view lines, std::string& error);
  // The lines of this file that wait in the buffer go out.
  bool flush(std::string& error);
  // What is held goes out; the dialogue's output stands at a line end.
  bool release_held(std::string& error);
  void close();

  int descriptor_;
  bool owned_;  // opened by its path, closed at the end: not so a standard stream
  std::string path_;
  bool created_ = false;
  bool beside_output_ = false;  // standard output writes the same file
  bool chunked_ = false;        // write_buffered keeps its lines in the buffer
  bool holding_ = false;        // text of ours waits for the dialogue's line end
  files::Identity identity_;
  std::int64_t lines_ = 0;
  std::int64_t whole_size_ = 0;  // up to the last line end written: where a torn line is cut off
  std::int64_t last_write_ = 0;  // of a chunked file: when it was last written, in nanoseconds
};

// Writes text on standard error as OutputFile::write does, a failure ignored: for the reports of
// the files themselves, which have nowhere else to go.
void write_to_standard_error(std::string_view text);

}  // namespace recording
