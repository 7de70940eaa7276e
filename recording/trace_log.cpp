#include "recording/trace_log.h"

#include "real/real_shortest.h"
#include "real/real_text.h"

namespace recording {

void CsvRow::separate() {
  if (!empty_) text_ += ',';
  empty_ = false;
}

CsvRow& CsvRow::name(std::string_view column) {
  separate();
  text_ += column;
  return *this;
}

CsvRow& CsvRow::integer(std::int64_t value) {
  separate();
  text_ += std::to_string(value);
  return *this;
}

CsvRow& CsvRow::flag(bool value) {
  separate();
  text_ += value ? '1' : '0';
  return *this;
}

CsvRow& CsvRow::number(real::Real value) {
  separate();
  text_ += number_form == NumberForm::hexadecimal ? real::format_hexadecimal(value) : real::shortest_decimal(value);
  return *this;
}

std::optional<TraceLog> TraceLog::open(const std::string& path, const CsvRow& header, std::string& error,
                                       FailureReport report_failure) {
  std::optional<OutputFile> file = OutputFile::open(path, error);
  if (!file || !file->write(header.line(), error)) return std::nullopt;
  return TraceLog(std::move(*file), std::move(report_failure));
}

TraceLog TraceLog::start(OutputFile file, const CsvRow& header, FailureReport report_failure) {
  TraceLog log(std::move(file), std::move(report_failure));
  log.write(header);
  return log;
}

void TraceLog::write(const CsvRow& row) {
  if (failed_) return;
  std::string error;
  if (!file_.write(row.line(), error)) fail(error);
}

void TraceLog::finish() {
  if (failed_) return;
  std::string error;
  if (!file_.finish(error)) fail(error);
}

void TraceLog::fail(const std::string& error) {
  failed_ = true;
  if (report_failure_) report_failure_(error, rows());
}

}  // namespace recording
