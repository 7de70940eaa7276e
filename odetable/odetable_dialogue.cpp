/*
 * Asks for the bounds, the initial value and the two steps, then writes the Euler table while it
 * is being computed. One observer receives every point: it records the point first and prints it
 * only when it is flagged as a row. After the run come the picture, a message if the table
 * stalled, and a wait for a key.
 */
#include "odetable/odetable_dialogue.h"

#include "odetable/odetable.h"
#include "odetable/odetable_picture.h"
#include "odetable/odetable_texts.h"
#include "odetable/odetable_trace.h"

namespace odetable {

int dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function) {
  console.clear_screen();
  record.begin_trace(odetable::trace_header());  // after the clear, which would wipe it on a terminal
  const Real left_bound = rt::ask_real(console, texts.left_bound_prompt);
  const Real right_bound = rt::ask_real(console, texts.right_bound_prompt);
  const Real initial_y = rt::ask_real(console, texts.initial_y_prompt);
  const Real print_step = rt::ask_real(console, texts.print_step_prompt);
  const Real step = rt::ask_real(console, texts.step_prompt);
  // The step count is fixed here, before the heading: a print step of 0.1 with a step of 0.01
  // gives 10 Euler steps per row. A quotient outside the 32-bit range ends the run at this line.
  const Table<Real> table{left_bound, right_bound, initial_y, step, steps_per_row(print_step, step)};

  rt::write_line(console, texts.heading);
  recording::ThinnedPolyline steps;
  recording::PictureAtEnd picture(record, [&] {
    // The same rounding as the table's count, done before without a failure.
    const std::int32_t rounded_ratio = (print_step / step).round_to_int();
    return odetable::picture_of(
        {left_bound, right_bound, initial_y, print_step, step, rounded_ratio, table.steps_per_row, function.text()}, steps,
        record.language());
  });
  const recording::StepRecorder<EulerStep<Real>> record_step(record, [&record, &steps](const EulerStep<Real>& point) {
    if (record.tracing()) record.trace(odetable::trace_row(point.step, point.x, point.y, point.row));
    // The row flag goes along with the point, so that the picture can mark the table's rows among
    // the Euler steps.
    if (record.drawing()) steps.add({point.x.to_double(), point.y.to_double()}, point.row);
  });
  const auto on_step = [&console, &record_step](const EulerStep<Real>& point) {
    record_step(point);
    if (!point.row) return;
    console.write_text(texts.x_label);
    console.write_real(point.x, 5, 2);
    console.write_text(texts.y_label);
    console.write_real(point.y, 5, 2);
    console.write_line();
  };
  // Without a function given, the plain call of the program's own: its code and its speed.
  const TableRun run = function.given()
                           ? euler_table(table, on_step, [&function](Real x, Real y) { return function(x, y); })
                           : euler_table(table, on_step);
  picture.draw();
  // A negative step is one way to stall: x is lower after the first row's steps than at the row
  // itself, so the table ends after that row.
  if (run.end == TableEnd::stalled) {
    rt::write_line(console, texts.stalled);
  }

  // The key is left unread.
  while (!console.key_pressed()) {
  }
  // A left bound already beyond the limit writes no row and still counts as limit_passed, giving
  // 0.
  return run.end == TableEnd::limit_passed ? 0 : 1;
}

}  // namespace odetable
