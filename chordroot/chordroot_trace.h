#pragma once
// The columns and rows of chordroot's trace, as its method reports its steps.

#include <cstdint>

#include "real/real.h"
#include "recording/trace_log.h"

namespace chordroot {

using real::Real;
using recording::CsvRow;

// chordroot: each chord step from 1: the interval it started from, the chord point, f there.
CsvRow trace_header();  // step,a,b,c,f_c
CsvRow trace_row(std::int64_t step, Real a, Real b, Real c, Real f_c);

}  // namespace chordroot
