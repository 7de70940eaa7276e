#include "recording/recording.h"

#include <algorithm>

namespace recording {

namespace {

// The value of the last `name` among the options, or nullopt.
std::optional<std::string> last_value(std::span<const rt::GivenOption> options, std::string_view name) {
  const auto found = std::find_if(options.rbegin(), options.rend(), [name](const rt::GivenOption& o) { return o.name == name; });
  if (found == options.rend()) return std::nullopt;
  return std::string(found->value);
}

}  // namespace

std::optional<Recording> Recording::open(std::span<const rt::GivenOption> options, std::string& error,
                                         FailureReports reports) {
  Recording recording;
  recording.reports_ = std::move(reports);
  if (const auto path = last_value(options, "--trace")) {
    recording.trace_file_ = OutputFile::open(*path, error);
    if (!recording.trace_file_) return std::nullopt;
  }
  if (const auto path = last_value(options, "--plot")) {
    recording.picture_ = OutputFile::open(*path, error);
    if (!recording.picture_) return std::nullopt;
  }
  return recording;
}

void Recording::begin_trace(const CsvRow& header) {
  if (!trace_file_) return;
  trace_ = TraceLog::start(std::move(*trace_file_), header, reports_.trace);
  trace_file_.reset();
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
