#pragma once
// The rows of each program's trace: the header and one row per step, as the routines report
// their steps.

#include <cstdint>
#include <span>

#include "real.h"
#include "trace_log.h"

namespace report {

// integral: one row per comparison of S(n) with S(2n) and the estimate |S(n) - S(2n)| / 15.
CsvRow integral_trace_header();  // n,s_n,s_2n,estimate
CsvRow integral_trace_row(std::int64_t n, rt::Real s_n, rt::Real s_2n, rt::Real estimate);

// linsolve, linsolve2: sweep 0 the first approximation, then each sweep's components.
CsvRow linsolve_trace_header(int order);  // sweep,x1,...,xn
CsvRow linsolve_trace_row(std::int64_t sweep, std::span<const rt::Real> components);

// odetable: every Euler step, step 0 the initial point; `row` where a table row is written.
CsvRow odetable_trace_header();  // step,x,y,row
CsvRow odetable_trace_row(std::int64_t step, rt::Real x, rt::Real y, bool row);

// chordroot: each chord step from 1: the interval it started from, the chord point, f there.
CsvRow chordroot_trace_header();  // step,a,b,c,f_c
CsvRow chordroot_trace_row(std::int64_t step, rt::Real a, rt::Real b, rt::Real c, rt::Real f_c);

}  // namespace report
