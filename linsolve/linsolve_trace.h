#pragma once
// The columns and rows of linsolve's trace, as its method reports its steps.

#include <cstdint>
#include <span>

#include "real/real.h"
#include "recording/trace_log.h"

namespace linsolve {

using real::Real;
using recording::CsvRow;

// linsolve, linsolve2: sweep 0 the first approximation, then each sweep's components.
CsvRow trace_header(int order);  // sweep,x1,...,xn
CsvRow trace_row(std::int64_t sweep, std::span<const Real> components);

}  // namespace linsolve
