/*
 * Builds the trace's CSV header and rows, whose four columns must keep the same order.
 */
#include "odetable/odetable_trace.h"

namespace odetable {

CsvRow trace_header() { return CsvRow().name("step").name("x").name("y").name("row"); }

CsvRow trace_row(std::int64_t step, Real x, Real y, bool row) {
  return CsvRow().integer(step).number(x).number(y).flag(row);
}

}  // namespace odetable
