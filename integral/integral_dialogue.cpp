#include "integral_dialogue.h"

#include <cstdint>
#include <string_view>

#include "integral.h"
#include "integral_picture.h"
#include "integral_texts.h"
#include "trace_rows.h"

namespace integral {

namespace {

Real read_value(rt::Console& console, std::string_view prompt) {
  console.write_text(prompt);
  console.write_line();
  const Real value = console.read_real();
  console.skip_line();
  return value;
}

}  // namespace

int dialogue(rt::Console& console, report::Recording& record) {
  record.begin_trace(report::integral_trace_header());
  console.clear_screen();
  console.write_text(texts.steps_prompt);
  console.write_line();
  const std::int16_t m = console.read_int();
  console.skip_line();
  const Real a = read_value(console, texts.lower_limit_prompt);
  const Real b = read_value(console, texts.upper_limit_prompt);
  const Real eps = read_value(console, texts.accuracy_prompt);

  report::IntegralRun drawn{m, a, b, eps, {}, {}, m};
  report::PictureAtEnd picture(record, [&drawn] { return report::integral_picture(drawn, f<double>); });
  const report::StepRecorder<Comparison<Real>> record_step(record, [&record, &drawn](const Comparison<Real>& step) {
    if (record.tracing()) record.trace(report::integral_trace_row(step.n, step.coarse, step.fine, step.estimate));
    if (record.drawing()) {
      drawn.counts.push_back(step.n);
      drawn.estimates.push_back(step.estimate.to_double());
    }
  });
  const Integration result = integrate(m, a, b, eps, record_step);
  drawn.final_count = result.steps;
  picture.draw();
  console.write_text(texts.result_label);
  console.write_real(result.sum, 8, 5);
  console.write_line();
  if (!result.accuracy_reached) {
    console.write_text(texts.accuracy_not_reached);
    console.write_line();
  }

  // The key is left unread.
  while (!console.key_pressed()) {
  }
  return result.accuracy_reached ? 0 : 1;
}

int dialogue(rt::Console& console) {
  report::Recording nothing;
  return dialogue(console, nothing);
}

}  // namespace integral
