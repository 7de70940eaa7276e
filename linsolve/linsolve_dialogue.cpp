/*
 * Runs the console conversation that reads the order, A, B and the accuracy, solves A·x = B by
 * simple iteration and prints the solution. Both program entries call the same dialogue with their
 * own texts. The trace header waits for the order, because it names one column per component.
 * During the iteration an observer passes each sweep to the trace and to the collected changes,
 * from which the picture is drawn before the solution is printed.
 */
#include "linsolve/linsolve_dialogue.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "linsolve/linsolve_picture.h"
#include "linsolve/linsolve_trace.h"
#include "linsolve/simple_iteration.h"

namespace linsolve {

namespace {

// The message that refuses an order names the limit it enforces.
constexpr bool ends_with_number(std::string_view text, int value) {
  // Digits are compared from the last one back: for 1000 that is 0, 0, 0, 1, after which the text
  // must not end in another digit, so a text ending in 11000 does not match.
  for (; value > 0; value /= 10) {
    if (text.empty() || text.back() != '0' + value % 10) return false;
    text.remove_suffix(1);
  }
  return text.empty() || text.back() < '0' || text.back() > '9';
}
// Changing max_order or the message alone stops the build here.
static_assert(ends_with_number(texts.order_too_large, max_order));

// The order, asked again while it is beyond the storage.
std::int16_t read_order(rt::Console& console, const rt::Prompt& prompt) {
  while (true) {
    const std::int16_t n = rt::ask_int(console, prompt);
    // Only the upper limit is asked again; 0 or a negative order passes and gives an empty matrix.
    if (n <= max_order) return n;
    rt::write_line(console, texts.order_too_large);
  }
}

}  // namespace

int dialogue(rt::Console& console, const ProgramTexts& program, recording::Recording& record) {
  console.clear_screen();
  const std::int16_t order = read_order(console, program.order_prompt);
  Matrix A(order);
  const int n = A.order();  // 0 for an order typed below 1
  record.begin_trace(linsolve::trace_header(n));

  rt::write_line(console, texts.matrix_prompt);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = console.read_real();
  }
  rt::write_line(console, texts.matrix_done);
  console.read_key();

  Vector B(n);
  rt::write_line(console, texts.vector_prompt);
  for (int i = 1; i <= n; ++i) B[i] = console.read_real();
  rt::write_line(console, texts.vector_done);
  console.read_key();

  const Real eps = rt::ask_real(console, program.accuracy_prompt);

  linsolve::SweepChanges changes;
  // The lambda holds references, so it sees the changes as they stand when the picture is made,
  // not the empty collection of this moment. What it refers to has to be declared before the
  // picture.
  recording::PictureAtEnd picture(record, [&] {
    return linsolve::picture_of({order, std::vector(A.elements().begin(), A.elements().end()),
                                     std::vector(B.elements().begin(), B.elements().end()), eps},
                                    changes, record.language());
  });
  // Kept outside the observer so that clear() leaves its storage for the next sweep to reuse.
  std::vector<double> components;
  Vector x, x_prev;
  const recording::StepRecorder<Sweep<Real>> record_sweep(record, [&](const Sweep<Real>& sweep) {
    if (record.tracing()) record.trace(linsolve::trace_row(sweep.sweep, sweep.x.elements()));
    if (record.drawing()) {
      components.clear();
      for (const Real component : sweep.x.elements()) components.push_back(component.to_double());
      changes.add(components);
    }
  });
  // For A = (4 1; 2 5), B = (9 12) and eps 0.01 the start is (2.25, 2.4), sweep 1 gives (1.65,
  // 1.5), and sweep 5, with a largest change of about 0.009, converges. An empty system returns at
  // once without calling the observer and leaves x empty, so no component is printed.
  const Iteration iteration = simple_iteration(A, B, eps, x, x_prev, record_sweep);
  picture.draw();

  if (!program.heading.empty()) rt::write_line(console, program.heading);
  for (int i = 1; i <= x.size(); ++i) {
    console.write_real(x[i], 9, 5);
    console.write_line();
  }
  // The last sweep's values are printed in this case too; the message and exit code 1 tell them
  // from a converged solution.
  if (iteration.status == IterationStatus::stopped) rt::write_line(console, texts.accuracy_not_reached);
  console.read_key();
  return iteration.status == IterationStatus::converged ? 0 : 1;
}

// No function reaches them: the entry refuses --function for both.
int linsolve_dialogue(rt::Console& console, recording::Recording& record, const expression::Function&) {
  return dialogue(console, linsolve_texts, record);
}
int linsolve2_dialogue(rt::Console& console, recording::Recording& record, const expression::Function&) {
  return dialogue(console, linsolve2_texts, record);
}

}  // namespace linsolve
