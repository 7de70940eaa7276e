// The trace's rows on arbitrary fields: each row is its fields joined by commas and a line end,
// each Real written as its shortest decimal, which the programs' reading takes back as the same
// Real while no decimal of fewer digits does (GMP's exact values give the decimals to try), and
// of as many digits it is the nearest. The rows written through a TraceLog are in the file
// whole, in order, and counted, once the trace is finished.
//
// Input: a field is a byte whose low two bits choose its kind (a column name, a 64-bit integer,
// a flag, a Real in its six-byte form) and whose bit 2 ends the row after it, then its bytes.

#include <gmpxx.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "real/real.h"
#include "real/real_shortest.h"
#include "real/real_text.h"
#include "recording/output_file.h"
#include "recording/trace_log.h"
#include "tests/decimal_oracle.h"

namespace {

using fuzzing::check;
using real::Real;
using test_support::magnitude;
using test_support::neighbours;
using test_support::Neighbours;

bool reads_as(const std::string& text, Real x) {
  const std::optional<Real> read = real::parse_real(text);
  return read && read->bits() == x.bits();
}

void check_shortest(Real x, const std::string& text) {
  check(!text.empty() && text.find_first_not_of("0123456789.-e") == std::string::npos, "not a plain decimal", text);
  check(reads_as(text, x), "does not read back", text);
  if (x.is_zero()) return;
  const int digits = static_cast<int>(test_support::significant_digits(text).size());
  for (int fewer = 1; fewer < digits; ++fewer) {
    const Neighbours n = neighbours(x, fewer);
    check(!reads_as(n.below, x) && !reads_as(n.above, x), "fewer digits read back too", text);
  }
  const Neighbours n = neighbours(x, digits);
  const bool below_reads = reads_as(n.below, x), above_reads = reads_as(n.above, x);
  const mpq_class v = magnitude(x);
  const bool above_nearer = !below_reads || (above_reads && n.above_value - v <= v - n.below_value);
  check(abs(test_support::decimal_value(text)) == (above_nearer ? n.above_value : n.below_value), "not the nearest of its digits", text);
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr std::string_view names[] = {"n", "s_n", "sweep", "x1", "step", "f_c", "row"};

// One file for every input, emptied by each trace that opens it.
const std::string& trace_path() {
  static const std::string path = [] {
    const int fd = memfd_create("trace", MFD_CLOEXEC);
    if (fd < 0) __builtin_trap();
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

std::string read_all(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  Bytes bytes(data, size);
  std::vector<recording::CsvRow> rows;
  std::vector<std::string> expected;
  recording::CsvRow row;
  std::string text;
  bool open_row = false;
  while (!bytes.empty()) {
    const std::uint8_t field = bytes.next();
    if (!text.empty() || open_row) text += ',';
    open_row = true;
    switch (field & 3) {
      case 0: {
        const std::string_view name = names[bytes.next() % std::size(names)];
        row.name(name);
        text += name;
        break;
      }
      case 1: {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | bytes.next();
        row.integer(static_cast<std::int64_t>(value));
        text += std::to_string(static_cast<std::int64_t>(value));
        break;
      }
      case 2: {
        const bool flag = bytes.next() & 1;
        row.flag(flag);
        text += flag ? '1' : '0';
        break;
      }
      default: {
        Real::Bytes form{};
        for (auto& b : form) b = bytes.next();
        const Real x = Real::from_bytes(form);
        const std::string decimal = real::shortest_decimal(x);
        check_shortest(x, decimal);
        row.number(x);
        text += decimal;
      }
    }
    if (field & 4 || bytes.empty()) {
      check(row.line() == text + "\n", "a row not its fields joined", row.line());
      rows.push_back(row);
      expected.push_back(row.line());
      row = {};
      text.clear();
      open_row = false;
    }
  }
  if (rows.empty()) return 0;

  // The first row as the header, then the others: the file holds them all, in order, counted.
  std::string error;
  std::optional<recording::OutputFile> file = recording::OutputFile::open(trace_path(), error);
  check(file.has_value(), "the trace's file", error);
  recording::TraceLog log = recording::TraceLog::start(std::move(*file), rows[0], [](const std::string& reason, std::int64_t) {
    check(false, "a trace write failed", reason);
  });
  for (std::size_t i = 1; i < rows.size(); ++i) log.write(rows[i]);
  log.finish();  // the rows that wait for a chunk go out
  check(log.rows() == static_cast<std::int64_t>(rows.size() - 1), "the rows counted", std::to_string(log.rows()));
  std::string all;
  for (const std::string& line : expected) all += line;
  check(read_all(trace_path()) == all, "the file is not the rows", all);
  return 0;
}
