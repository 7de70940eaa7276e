#pragma once
// The columns and rows of integral's trace, as its method reports its steps.

#include <cstdint>

#include "real/real.h"
#include "recording/trace_log.h"

namespace integral {

using real::Real;
using recording::CsvRow;

// integral: one row per comparison of S(n) with S(2n) and the estimate |S(n) - S(2n)| / 15.
CsvRow trace_header();  // n,s_n,s_2n,estimate
CsvRow trace_row(std::int64_t n, Real s_n, Real s_2n, Real estimate);

}  // namespace integral
