#include "recording/recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace recording {

namespace {

// The value of the last `name` among the options, or nullopt.
std::optional<std::string> last_value(std::span<const rt::GivenOption> options, std::string_view name) {
  const auto found = std::find_if(options.rbegin(), options.rend(), [name](const rt::GivenOption& o) { return o.name == name; });
  if (found == options.rend()) return std::nullopt;
  return std::string(found->value);
}

// Whether the file at `path` ("-": standard error) is where standard output goes: the same file
// (one pipe for both, as with 2>&1, or the file itself) or, for standard error, a terminal as
// standard output is.
bool where_standard_output_goes(const std::string& path) {
  struct stat output{}, file{};
  if (fstat(STDOUT_FILENO, &output) != 0) return false;
  const bool standard_error = path == "-";
  if ((standard_error ? fstat(STDERR_FILENO, &file) : stat(path.c_str(), &file)) != 0) return false;
  if (file.st_dev == output.st_dev && file.st_ino == output.st_ino) return true;
  return standard_error && isatty(STDERR_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

}  // namespace

std::optional<Recording> Recording::open(std::span<const rt::GivenOption> options, std::string& error,
                                         FailureReports reports, rt::Language language) {
  Recording recording;
  recording.language_ = language;
  recording.reports_ = std::move(reports);
  const auto format = last_value(options, "--trace-format");
  CsvRow::write_numbers_as(format == "hex" ? NumberForm::hexadecimal : NumberForm::shortest_decimal);
  if (const auto path = last_value(options, "--trace")) {
    recording.trace_file_ = OutputFile::open(*path, error);
    if (!recording.trace_file_) return std::nullopt;
    recording.shares_output_ = where_standard_output_goes(*path);
  }
  if (const auto path = last_value(options, "--plot")) {
    recording.picture_ = OutputFile::open(*path, error);
    if (!recording.picture_) return std::nullopt;
  }
  return recording;
}

void Recording::begin_trace(const CsvRow& header) {
  if (!trace_file_) return;
  const bool line_end_first = make_way_ && make_way_();
  trace_ = TraceLog::start(std::move(*trace_file_), line_end_first ? CsvRow() : header, reports_.trace);
  trace_file_.reset();
  if (line_end_first) trace_->write(header);
}

void Recording::trace_between_dialogue(const CsvRow& row) {
  if (make_way_()) trace_->write(CsvRow());  // an empty row: the line end
  trace_->write(row);
}

void Recording::draw(const std::string& svg) {
  if (!picture_) return;
  std::string error;
  if (!picture_->write(svg, error) && reports_.picture) reports_.picture(error);
  picture_.reset();  // closed: one picture a run
}

void PictureAtEnd::draw() {
  if (!record_.drawing()) return;
  try {
    record_.draw(picture_());
  } catch (...) {
    // Out of memory for the drawing: the run goes on as it would without the picture.
  }
}

}  // namespace recording
