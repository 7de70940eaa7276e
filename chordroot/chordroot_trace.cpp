/*
 * Builds the header and the rows of the trace; both must keep their columns in the same order.
 */
#include "chordroot/chordroot_trace.h"

namespace chordroot {

CsvRow trace_header() { return CsvRow().name("step").name("a").name("b").name("c").name("f_c"); }

CsvRow trace_row(std::int64_t step, Real a, Real b, Real c, Real f_c) {
  return CsvRow().integer(step).number(a).number(b).number(c).number(f_c);
}

}  // namespace chordroot
