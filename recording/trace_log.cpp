/*
 * Builds CSV rows in place and sends them to an output file. Each field method asks room() for
 * space, writes there and hands the end to ended(), so the text is closed by a line end after
 * every field. TraceLog writes the header first, then rows through the buffered call, until a
 * failure stops all writing.
 */
#include "recording/trace_log.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "real/real_shortest.h"
#include "real/real_text.h"

namespace recording {

CsvRow& CsvRow::operator=(const CsvRow& other) {
  if (this == &other) return *this;
  size_ = other.size_;
  empty_ = other.empty_;
  if (other.long_.empty()) {
    long_.clear();
    // Only size_ + 1 bytes are sure to be set, so no more are copied.
    std::memcpy(inline_, other.inline_, size_ + 1);
  } else {
    long_ = other.long_;
  }
  return *this;
}

char* CsvRow::room(std::size_t most) {
  const std::size_t needed = size_ + 1 + most + 1;  // a comma, the field, the line end
  if (long_.empty() && needed > inline_room) long_.assign(inline_, size_ + 1);
  // The size of long_ is the space at hand, not the text's length. With size_ 150, an integer
  // needs 172 bytes, more than 160: the 151 in use move over and the string grows to 302.
  if (!long_.empty() && needed > long_.size()) long_.resize(std::max(needed, 2 * long_.size()));
  // Taken only after the growth above, which can move the text.
  char* const text = long_.empty() ? inline_ : long_.data();
  char* at = text + size_;
  if (!empty_) *at++ = ',';
  empty_ = false;
  return at;
}

void CsvRow::ended(char* end) {
  *end = '\n';
  const char* const text = long_.empty() ? inline_ : long_.data();
  size_ = static_cast<std::size_t>(end - text);
}

CsvRow& CsvRow::name(std::string_view column) {
  ended(std::copy(column.begin(), column.end(), room(column.size())));
  return *this;
}

CsvRow& CsvRow::integer(std::int64_t value) {
  constexpr std::size_t digits = 20;  // "-9223372036854775808"
  char* const at = room(digits);
  ended(std::to_chars(at, at + digits, value).ptr);
  return *this;
}

CsvRow& CsvRow::flag(bool value) {
  char* const at = room(1);
  *at = value ? '1' : '0';
  ended(at + 1);
  return *this;
}

CsvRow& CsvRow::number(real::Real value) {
  if (number_form == NumberForm::hexadecimal) {
    ended(real::write_hexadecimal(room(real::hexadecimal_room), value));
  } else {
    ended(real::write_shortest_decimal(room(real::shortest_decimal_room), value));
  }
  return *this;
}

std::optional<TraceLog> TraceLog::open(const std::string& path, const CsvRow& header, std::string& error,
                                       FailureReport report_failure) {
  std::optional<OutputFile> file = OutputFile::open(path, error);
  if (!file || !file->write(header.text(), error)) return std::nullopt;
  return TraceLog(std::move(*file), std::move(report_failure));
}

TraceLog TraceLog::start(OutputFile file, const CsvRow& header, FailureReport report_failure) {
  TraceLog log(std::move(file), std::move(report_failure));
  std::string error;
  if (!log.file_.write(header.text(), error)) log.fail(error);  // at once: the file takes writes or not
  return log;
}

void TraceLog::write(const CsvRow& row) {
  if (failed_) return;
  std::string error;
  if (!file_.write_buffered(row.text(), error)) fail(error);
}

void TraceLog::finish() {
  if (failed_) return;
  std::string error;
  if (!file_.finish(error)) fail(error);
}

void TraceLog::fail(const std::string& error) {
  // Set before the callback runs; from here write() and finish() return at once, so the failure is
  // told once.
  failed_ = true;
  if (report_failure_) report_failure_(error, rows());
}

}  // namespace recording
