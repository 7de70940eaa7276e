#pragma once
// A file that a run writes beside its dialogue: opened by path, or "-" for standard error, and
// written with write(2) straight away, so that what is written stays when the run is stopped
// (Ctrl-C, a runtime error) a moment later.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace recording {

class OutputFile {
 public:
  // Creates or empties the file at path; "-" is standard error, left open at the end. On failure
  // nullopt, with the reason in `error` ("trace.csv: No such file or directory").
  static std::optional<OutputFile> open(const std::string& path, std::string& error);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // All of text, write after write, a write interrupted by a signal (EINTR) retried. On failure
  // false, with the reason in `error` as open gives it.
  bool write(std::string_view text, std::string& error);

  const std::string& path() const { return path_; }

 private:
  friend void write_to_standard_error(std::string_view text);
  OutputFile(int descriptor, bool owned, std::string path)
      : descriptor_(descriptor), owned_(owned), path_(std::move(path)) {}
  void close();

  int descriptor_;
  bool owned_;  // closed at the end: not so standard error
  std::string path_;
};

// Writes text on standard error as OutputFile::write does, a failure ignored: for the reports of
// the files themselves, which have nowhere else to go.
void write_to_standard_error(std::string_view text);

}  // namespace recording
