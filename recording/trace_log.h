#pragma once
// The trace of a run: a CSV file with a header row and one row per step of the method, each row
// written out the moment it is complete, so that a run stopped by Ctrl-C or a runtime error
// keeps the rows so far. A row is one write, whole or not at all where the file allows
// (output_file.h); where it does not, a last line without its line end is no row. Numbers are
// written as their shortest decimal (real_shortest.h), which the programs read back as the same
// Real; no Real operation is done, so writing a row can never stop the run.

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

// One row of fields: column names, integers, flags (1 or 0) and Reals, separated by commas.
class CsvRow {
 public:
  // The form of the Reals of every row made from now on: a process has one trace.
  static void write_numbers_as(NumberForm form) { number_form = form; }

  CsvRow& name(std::string_view column);  // a plain word: no comma, quote or line end
  CsvRow& integer(std::int64_t value);
  CsvRow& flag(bool value);
  CsvRow& number(real::Real value);

  // The fields and the line end.
  std::string line() const { return text_ + '\n'; }

 private:
  void separate();

  static inline NumberForm number_form = NumberForm::shortest_decimal;
  std::string text_;
  bool empty_ = true;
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
  // written as every row is, a failure reported once.
  static TraceLog start(OutputFile file, const CsvRow& header, FailureReport report_failure = {});

  // Writes the row at once. The first write that fails is reported, and from then on rows are
  // dropped: the run goes on without its trace.
  void write(const CsvRow& row);

  // The run is over: rows that wait for the dialogue's line end go out (output_file.h).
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
