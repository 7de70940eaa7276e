#pragma once
// The trace of a run: a CSV file with a header row and one row per step of the method. The
// header is written at once (the file takes writes or not); the rows go out in chunks on a
// regular file or a pipe, each at once beside the dialogue or on a terminal (output_file.h). A
// run that ends, however it ends (its method's end, a runtime error, Ctrl-C, SIGTERM, SIGHUP,
// SIGQUIT, a failed write to standard output) but SIGKILL, leaves every row so far in the file,
// whole. A row is whole or not at all where the
// file allows; where it does not, a last line without its line end is no row. A row is built
// in place, nothing allocated, its numbers written as their shortest decimal (real_shortest.h),
// which the programs read back as the same Real; no Real operation is done, so writing a row
// can never stop the run.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "real/real.h"
#include "recording/output_file.h"

namespace recording {

// How a trace writes its Reals: the shortest decimal the programs read back as the same Real,
// or (--trace-format hex) C99 hexadecimal, which other tools read exactly too (real_text.h).
enum class NumberForm { shortest_decimal, hexadecimal };

// One row of fields: column names, integers, flags (1 or 0) and Reals, separated by commas, and
// its line end. Built in place, nothing allocated while it fits `inline_room` (every program's
// row but a large system's); a longer one moves to a string.
class CsvRow {
 public:
  // The form of the Reals of every row made from now on: a process has one trace.
  static void write_numbers_as(NumberForm form) { number_form = form; }

  CsvRow() { inline_[0] = '\n'; }
  CsvRow(const CsvRow& other) { *this = other; }
  CsvRow& operator=(const CsvRow& other);

  CsvRow& name(std::string_view column);  // a plain word: no comma, quote or line end
  CsvRow& integer(std::int64_t value);
  CsvRow& flag(bool value);
  CsvRow& number(real::Real value);

  // The fields and the line end.
  std::string_view text() const { return {data(), size_ + 1}; }
  std::string line() const { return std::string(text()); }

 private:
  static constexpr std::size_t inline_room = 160;

  const char* data() const { return long_.empty() ? inline_ : long_.data(); }
  // Room for a separator and `most` bytes at the end of the fields: where the field goes.
  char* room(std::size_t most);
  // The field ends at `end`, and the line end follows it.
  void ended(char* end);

  static inline NumberForm number_form = NumberForm::shortest_decimal;
  std::size_t size_ = 0;  // of the fields, without the line end
  bool empty_ = true;     // no field yet (an empty name is a field)
  char inline_[inline_room];  // the bytes after the line end are not set
  std::string long_;  // the text once it outgrows inline_; empty before
};

class TraceLog {
 public:
  // Says on standard error that a write failed, given the reason ("trace.csv: No space left on
  // device") and the rows after the header that the file holds, in the program's words
  // (recording_options.h); none: the failure is not told.
  using FailureReport = std::function<void(const std::string& reason, std::int64_t rows)>;

  // Opens the file at path ("-" for standard error) and writes the header row. A file that cannot
  // be opened or written: nullopt with the reason in `error`, as above, for the caller to report
  // before anything else.
  static std::optional<TraceLog> open(const std::string& path, const CsvRow& header, std::string& error,
                                      FailureReport report_failure = {});
  // The trace on a file opened before (for a header known only later): the header row is
  // written at once, a failure reported once.
  static TraceLog start(OutputFile file, const CsvRow& header, FailureReport report_failure = {});

  // Writes the row, at once or with the next chunk. The first write that fails is reported, and
  // from then on rows are dropped: the run goes on without its trace.
  void write(const CsvRow& row);

  // The run is over: rows that wait for a chunk or for the dialogue's line end go out
  // (output_file.h), a failure reported.
  void finish();

  bool failed() const { return failed_; }
  // The rows after the header that are in the file.
  std::int64_t rows() const { return std::max<std::int64_t>(file_.lines() - 1, 0); }

 private:
  void fail(const std::string& error);

  TraceLog(OutputFile file, FailureReport report_failure) : file_(std::move(file)), report_failure_(std::move(report_failure)) {}

  OutputFile file_;
  FailureReport report_failure_;
  bool failed_ = false;
};

}  // namespace recording
