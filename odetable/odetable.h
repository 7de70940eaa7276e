#pragma once
// odetable: the initial value problem y' = (y² + x) / (x² + y³), or y' = f(x, y) for a right-hand
// side given, y(a) = y0, solved by Euler's method with a constant step and written as a table of
// (x, y), one row per print step.
// Written over the number type: real::Real in the program, double in the benchmark.

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "real/real.h"

namespace odetable {

using real::Real;

// The right-hand side: c = (y·y)·y, d = x·x + c, n = y·y + x, then n / d.
template <class Number>
Number slope(Number x, Number y) {
  const Number c = (y * y) * y;
  const Number d = x * x + c;
  const Number n = y * y + x;
  return n / d;
}

// The program's own right-hand side as the method takes it, so that a run without another one
// is the plain call of slope.
struct BuiltIn {
  template <class Number>
  Number operator()(Number x, Number y) const {
    return slope(x, y);
  }
};

// The Euler steps between two rows: print_step / step rounded to a 32-bit integer, cut to its
// low 16 bits read as a signed number (0 and negative counts wrap: 0 means 65536 steps). A Real
// quotient outside the 32-bit range stops with runtime error 207; a double one must fit.
template <class Number>
std::int16_t steps_per_row(Number print_step, Number step) {
  const Number quotient = print_step / step;
  if constexpr (std::is_same_v<Number, Real>) {
    return static_cast<std::int16_t>(quotient.round_to_int());
  } else {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(std::lround(quotient)));
  }
}

template <class Number = Real>
struct Table {
  Number left_bound;   // the first x
  Number right_bound;  // rows while x <= step / 2 + right_bound
  Number initial_y;    // y at the first x
  Number step;
  std::int16_t steps_per_row;
};

// One point of the table's course: the initial point (step 0), then each Euler step, reported
// once it is known whether a row is written there.
template <class Number>
struct EulerStep {
  std::int64_t step;
  Number x, y;
  bool row;  // a table row (x, y) is written at this point
};

// The default observer of the steps: none.
struct NoEulerStepReport {
  template <class Number>
  void operator()(const EulerStep<Number>&) const {}
};

enum class TableEnd {
  limit_passed,  // x went beyond the limit after a row's steps (or started beyond it)
  stalled,       // a row's steps left x not greater than at that row: the limit is never passed
};

struct TableRun {
  TableEnd end;
  std::int64_t steps;  // the Euler steps made
  std::int64_t rows;   // the rows written
};

// Runs the table of y' = f(x, y), every point reported through on_step, the rows being those
// flagged, and tells why the table ended. A failed Real operation stops through its runtime
// error, after the points already reported.
template <class Number, class OnStep = NoEulerStepReport, class F = BuiltIn>
TableRun euler_table(const Table<Number>& table, OnStep&& on_step = {}, const F& f = {}) {
  Number x = table.left_bound;
  Number y = table.initial_y;
  const Number limit = table.step / Number(2) + table.right_bound;
  TableRun run{TableEnd::limit_passed, 0, 0};
  bool row = x <= limit;
  on_step(EulerStep<Number>{0, x, y, row});
  while (row) {
    ++run.rows;
    const Number row_x = x;
    // At least one step; the index counts in 16 bits, so a count of 0 is reached after 65536.
    std::int16_t step_index = 0;
    while (true) {
      const Number next_y = f(x, y) * table.step + y;
      x = x + table.step;
      y = next_y;
      ++run.steps;
      step_index = static_cast<std::int16_t>(step_index + 1);
      if (step_index == table.steps_per_row) break;
      on_step(EulerStep<Number>{run.steps, x, y, false});
    }
    const bool stalled = !(x > row_x);
    row = !stalled && x <= limit;
    on_step(EulerStep<Number>{run.steps, x, y, row});
    if (stalled) run.end = TableEnd::stalled;
  }
  return run;
}

}  // namespace odetable
