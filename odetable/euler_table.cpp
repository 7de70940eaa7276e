#include "odetable.h"

namespace odetable {

std::int16_t steps_per_row(Real print_step, Real step) {
  return static_cast<std::int16_t>((print_step / step).round_to_int());
}

TableEnd euler_table(const Table& table, const std::function<void(Real x, Real y)>& row) {
  Real x = table.left_bound;
  Real y = table.initial_y;
  const Real limit = table.step / Real(2) + table.right_bound;
  while (x <= limit) {
    std::int16_t step_index = 0;
    const Real row_x = x;
    row(x, y);
    // At least one step; the index counts in 16 bits, so a count of 0 is reached after 65536.
    do {
      const Real next_y = slope(x, y) * table.step + y;
      x = x + table.step;
      y = next_y;
      step_index = static_cast<std::int16_t>(step_index + 1);
    } while (step_index != table.steps_per_row);
    if (!(x > row_x)) return TableEnd::stalled;
  }
  return TableEnd::limit_passed;
}

}  // namespace odetable
