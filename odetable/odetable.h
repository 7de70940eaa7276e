#pragma once
// odetable: the initial value problem y' = (y² + x) / (x² + y³), y(a) = y0, solved by Euler's
// method with a constant step and written as a table of (x, y), one row per print step.

#include <cstdint>
#include <functional>

#include "console.h"
#include "real.h"

namespace odetable {

using rt::Real;

// The right-hand side: c = (y·y)·y, d = x·x + c, n = y·y + x, then n / d.
Real slope(Real x, Real y);

// The Euler steps between two rows: print_step / step rounded to a 32-bit integer, cut to its
// low 16 bits read as a signed number (0 and negative counts wrap: 0 means 65536 steps).
std::int16_t steps_per_row(Real print_step, Real step);

struct Table {
  Real left_bound;   // the first x
  Real right_bound;  // rows while x <= step / 2 + right_bound
  Real initial_y;    // y at the first x
  Real step;
  std::int16_t steps_per_row;
};

enum class TableEnd {
  limit_passed,  // x went beyond the limit after a row's steps (or started beyond it)
  stalled,       // a row's steps left x not greater than at that row: the limit is never passed
};

// Writes the rows through `row` (x, y) and tells why the table ended. A failed Real operation
// stops through its runtime error, after the rows already written.
TableEnd euler_table(const Table& table, const std::function<void(Real x, Real y)>& row);

// The program's dialogue: exit code 0, or 1 when the table stalled.
int dialogue(rt::Console& console);

}  // namespace odetable
