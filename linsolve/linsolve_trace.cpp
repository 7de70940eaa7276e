/*
 * Builds the trace's CSV header and rows; both begin with the sweep, so order n gives n + 1
 * columns.
 */
#include "linsolve/linsolve_trace.h"

#include <string>

namespace linsolve {

CsvRow trace_header(int order) {
  CsvRow header;
  header.name("sweep");
  for (int i = 1; i <= order; ++i) header.name("x" + std::to_string(i));
  return header;
}

CsvRow trace_row(std::int64_t sweep, std::span<const Real> components) {
  CsvRow row;
  row.integer(sweep);
  for (const Real x : components) row.number(x);
  return row;
}

}  // namespace linsolve
