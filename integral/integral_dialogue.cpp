/*
 * Asks for the step count, the limits and the accuracy, integrates by step doubling and writes the
 * sum. The one record `drawn` carries the run to the picture: the observer fills its counts and
 * estimates while integrate works, and the count of the written sum is set before draw().
 */
#include "integral/integral_dialogue.h"

#include <cstdint>

#include "integral/integral.h"
#include "integral/integral_picture.h"
#include "integral/integral_texts.h"
#include "integral/integral_trace.h"

namespace integral {

int dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function) {
  console.clear_screen();
  record.begin_trace(integral::trace_header());  // after the clear, which would wipe it on a terminal
  const std::int16_t m = rt::ask_int(console, texts.steps_prompt);
  const Real a = rt::ask_real(console, texts.lower_limit_prompt);
  const Real b = rt::ask_real(console, texts.upper_limit_prompt);
  const Real eps = rt::ask_real(console, texts.accuracy_prompt);

  // The lambdas below hold this by reference, so it is declared before them and outlives them.
  // final_count starts as m and is replaced once integrate returns.
  integral::DrawnRun drawn{m, a, b, eps, {}, {}, m, function.text()};
  recording::PictureAtEnd picture(record, [&] {
    if (function.given()) return integral::picture_of(drawn, [&function](double x) { return function(x); }, record.language());
    return integral::picture_of(drawn, f<double>, record.language());
  });
  // Called by integrate once per comparison. Count and estimate are pushed together, so equal
  // indices belong to the same comparison.
  const recording::StepRecorder<Comparison<Real>> record_step(record, [&record, &drawn](const Comparison<Real>& step) {
    if (record.tracing()) record.trace(integral::trace_row(step.n, step.coarse, step.fine, step.estimate));
    if (record.drawing()) {
      drawn.counts.push_back(step.n);
      drawn.estimates.push_back(step.estimate.to_double());
    }
  });
  // Without a function given, the plain call of the program's own: its code and its speed.
  const Integration result = function.given()
                                 ? integrate(m, a, b, eps, record_step, [&function](Real x) { return function(x); })
                                 : integrate(m, a, b, eps, record_step);
  drawn.final_count = result.steps;
  picture.draw();
  // The sum is written even when the accuracy was missed: for m = 20000 no doubling fits 16 bits,
  // so S(20000) appears and the exit code is 1.
  console.write_text(texts.result_label);
  console.write_real(result.sum, 8, 5);
  console.write_line();
  if (!result.accuracy_reached) {
    rt::write_line(console, texts.accuracy_not_reached);
  }

  // The key is left unread.
  while (!console.key_pressed()) {
  }
  return result.accuracy_reached ? 0 : 1;
}

}  // namespace integral
