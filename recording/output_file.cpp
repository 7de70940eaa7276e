#include "recording/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/write_all.h"

namespace recording {

namespace {

constexpr int standard_error = 2;

std::string reason(const std::string& path, int error_number) { return path + ": " + std::strerror(error_number); }

}  // namespace

std::optional<OutputFile> OutputFile::open(const std::string& path, std::string& error) {
  if (path == "-") return OutputFile(standard_error, false, path);
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    error = reason(path, errno);
    return std::nullopt;
  }
  return OutputFile(descriptor, true, path);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), owned_(other.owned_), path_(std::move(other.path_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    owned_ = other.owned_;
    path_ = std::move(other.path_);
  }
  return *this;
}

OutputFile::~OutputFile() { close(); }

void OutputFile::close() {
  if (owned_ && descriptor_ >= 0) ::close(descriptor_);  // not retried: the descriptor is gone either way
  descriptor_ = -1;
}

bool OutputFile::write(std::string_view text, std::string& error) {
  if (rt::write_all(descriptor_, text)) return true;
  error = reason(path_, errno);
  return false;
}

void write_to_standard_error(std::string_view text) {
  std::string ignored;
  OutputFile(standard_error, false, "-").write(text, ignored);
}

}  // namespace recording
