/*
 * Pairs a header with a row builder for each program's trace. The order of the chained calls is
 * the column order, so a header and its row must be changed together.
 */
#include "trace_rows.h"

#include <string>

namespace report {

CsvRow integral_trace_header() { return CsvRow().name("n").name("s_n").name("s_2n").name("estimate"); }

CsvRow integral_trace_row(std::int64_t n, rt::Real s_n, rt::Real s_2n, rt::Real estimate) {
  return CsvRow().integer(n).number(s_n).number(s_2n).number(estimate);
}

CsvRow linsolve_trace_header(int order) {
  CsvRow header;
  header.name("sweep");
  // Order 3 gives sweep,x1,x2,x3.
  for (int i = 1; i <= order; ++i) header.name("x" + std::to_string(i));
  return header;
}

// Writes as many columns as there are components, so their count must equal the order given to the
// header.
CsvRow linsolve_trace_row(std::int64_t sweep, std::span<const rt::Real> components) {
  CsvRow row;
  row.integer(sweep);
  for (const rt::Real x : components) row.number(x);
  return row;
}

CsvRow odetable_trace_header() { return CsvRow().name("step").name("x").name("y").name("row"); }

// The row flag is written as 1 or 0.
CsvRow odetable_trace_row(std::int64_t step, rt::Real x, rt::Real y, bool row) {
  return CsvRow().integer(step).number(x).number(y).flag(row);
}

CsvRow chordroot_trace_header() { return CsvRow().name("step").name("a").name("b").name("c").name("f_c"); }

CsvRow chordroot_trace_row(std::int64_t step, rt::Real a, rt::Real b, rt::Real c, rt::Real f_c) {
  return CsvRow().integer(step).number(a).number(b).number(c).number(f_c);
}

}  // namespace report
