/*
 * Builds the trace's header and rows; both chains must keep the same column order.
 */
#include "integral/integral_trace.h"

namespace integral {

CsvRow trace_header() { return CsvRow().name("n").name("s_n").name("s_2n").name("estimate"); }

CsvRow trace_row(std::int64_t n, Real s_n, Real s_2n, Real estimate) {
  return CsvRow().integer(n).number(s_n).number(s_2n).number(estimate);
}

}  // namespace integral
