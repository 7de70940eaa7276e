/*
 * Builds comma-separated rows and writes them to a file until the first failure. The two ways to
 * begin differ in how a failed header is told: open returns nothing and fills error, while start
 * calls the failure report and still returns a log, which then ignores its rows.
 */
#include "trace_log.h"

#include "real_shortest.h"

namespace report {

void CsvRow::separate() {
  // Tracked by a flag, not by the text, so an empty first name still gets a comma after it.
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

CsvRow& CsvRow::number(rt::Real value) {
  separate();
  text_ += rt::shortest_decimal(value);
  return *this;
}

namespace {

TraceLog::FailureReport or_default(TraceLog::FailureReport report_failure) {
  if (report_failure) return report_failure;
  return [](const std::string& reason) { write_to_standard_error("trace " + reason + "; the rest of the trace is dropped\n"); };
}

}  // namespace

std::optional<TraceLog> TraceLog::open(const std::string& path, const CsvRow& header, std::string& error,
                                       FailureReport report_failure) {
  std::optional<OutputFile> file = OutputFile::open(path, error);
  if (!file || !file->write(header.line(), error)) return std::nullopt;
  return TraceLog(std::move(*file), or_default(std::move(report_failure)));
}

TraceLog TraceLog::start(OutputFile file, const CsvRow& header, FailureReport report_failure) {
  TraceLog log(std::move(file), or_default(std::move(report_failure)));
  log.write(header);
  return log;
}

void TraceLog::write(const CsvRow& row) {
  if (failed_) return;
  std::string error;
  if (file_.write(row.line(), error)) return;
  // Set before the report, so the failure is reported once and later rows return at the top.
  failed_ = true;
  report_failure_(error);
}

}  // namespace report
