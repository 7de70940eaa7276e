#pragma once
// The columns and rows of odetable's trace, as its method reports its steps.

#include <cstdint>

#include "real/real.h"
#include "recording/trace_log.h"

namespace odetable {

using real::Real;
using recording::CsvRow;

// odetable: every Euler step, step 0 the initial point; `row` where a table row is written.
CsvRow trace_header();  // step,x,y,row
CsvRow trace_row(std::int64_t step, Real x, Real y, bool row);

}  // namespace odetable
