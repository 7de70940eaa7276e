/*
 * Opens, checks and ends the files that a run writes beside its dialogue. Recording::open opens
 * and compares them and only then empties them, and a refusal discards what is open. Afterwards
 * begin_trace hands the trace's file to a TraceLog, draw writes the picture, and finish ends both.
 */
#include "recording/recording.h"

#include <algorithm>

namespace recording {

namespace {

// The value of the last `name` among the options, or nullopt.
std::optional<std::string> last_value(std::span<const rt::GivenOption> options, std::string_view name) {
  // Searched from the end, so the last one given counts: with --trace a.csv --trace b.csv, a.csv
  // is not opened at all.
  const auto found = std::find_if(options.rbegin(), options.rend(), [name](const rt::GivenOption& o) { return o.name == name; });
  if (found == options.rend()) return std::nullopt;
  return std::string(found->value);
}

}  // namespace

std::optional<Recording> Recording::open(std::span<const rt::GivenOption> options, FileRefusal& refusal,
                                         FailureReports reports, rt::Language language) {
  Recording recording;
  recording.language_ = language;
  recording.reports_ = std::move(reports);
  const auto format = last_value(options, "--trace-format");
  // An absent option compares unequal to "hex" and so gives decimal, as does any other value.
  CsvRow::write_numbers_as(format == "hex" ? NumberForm::hexadecimal : NumberForm::shortest_decimal);
  std::optional<OutputFile>& trace = recording.trace_file_;
  std::optional<OutputFile>& picture = recording.picture_;
  // Discards whichever files are open so far; an open that failed leaves its optional empty and is
  // skipped.
  const auto refused = [&] {
    for (std::optional<OutputFile>* file : {&trace, &picture}) {
      if (*file) (*file)->discard();
    }
    return std::nullopt;
  };
  const std::optional<std::string> trace_path = last_value(options, "--trace");
  const std::optional<std::string> picture_path = last_value(options, "--plot");
  if (trace_path && !(trace = OutputFile::open_unemptied(*trace_path, refusal))) return refused();
  if (picture_path && !(picture = OutputFile::open_unemptied(*picture_path, refusal))) return refused();
  if (trace && picture && trace->same_file(*picture)) {
    refusal = {FileRefusal::Why::named_twice, *picture_path, {}};
    return refused();
  }
  for (std::optional<OutputFile>* file : {&trace, &picture}) {
    if (!*file) continue;
    if (const auto clash = (*file)->clash_with_standard_streams()) {
      refusal = {*clash, (*file)->path(), {}};
      return refused();
    }
  }
  // Every check passed: only now is anything emptied.
  for (std::optional<OutputFile>* file : {&trace, &picture}) {
    if (*file && !(*file)->empty(refusal)) return refused();
  }
  return recording;
}

void Recording::begin_trace(const CsvRow& header) {
  if (!trace_file_) return;
  trace_ = TraceLog::start(std::move(*trace_file_), header, reports_.trace);
  // Moving out of an optional leaves it engaged: without the reset a second begin_trace would
  // start a log on the moved-out file.
  trace_file_.reset();
}

void Recording::draw(const std::string& svg) {
  if (!drawing()) return;
  // Set before the write, so that PictureAtEnd's destructor does not try a failed picture again.
  drawn_ = true;  // one picture a run
  std::string error;
  if (picture_->write(svg, error)) return;
  FileRefusal ignored;
  picture_->empty(ignored);  // no torn picture
  if (reports_.picture) reports_.picture(error);
}

void Recording::finish() {
  if (trace_) trace_->finish();
  std::string error;
  if (picture_ && !picture_->finish(error) && reports_.picture) reports_.picture(error);
}

void PictureAtEnd::draw() {
  // Tested before picture_() is called: the SVG is not built without --plot, nor again once drawn.
  if (!record_.drawing()) return;
  try {
    record_.draw(picture_());
  } catch (...) {
    // Out of memory for the drawing: the run goes on as it would without the picture.
  }
}

}  // namespace recording
