/*
 * Asks for an interval and an accuracy, runs the chord method and writes either the root with the
 * value of f there or a message that the interval is refused. The iteration reports its steps
 * through a callback, which passes them to the trace as rows and gathers them for the picture,
 * each only when the recording asks for it. The picture therefore has to be drawn after the
 * iteration has ended. The exit code comes from whether the accuracy was reached.
 */
#include "chordroot/chordroot_dialogue.h"

#include <string>

#include "chordroot/chordroot.h"
#include "chordroot/chordroot_picture.h"
#include "chordroot/chordroot_texts.h"
#include "chordroot/chordroot_trace.h"

namespace chordroot {

namespace {

// After the numbers, with the program's own f or the one given.
template <class F, class DoubleF>
int root_and_result(rt::Console& console, recording::Recording& record, Real a, Real b, Real eps, const F& f,
                    const DoubleF& f_over_double, const std::string& function_text) {
  chordroot::DrawnRun drawn{a, b, eps, {}, function_text};
  // The lambda holds `drawn` by reference, so it sees the steps added later; `drawn` must be
  // declared before `picture` to outlive it.
  recording::PictureAtEnd picture(record, [&] { return chordroot::picture_of(drawn, f_over_double, record.language()); });
  int exit_code = 0;
  if (interval_accepted(a, b, f)) {
    const recording::StepRecorder<ChordStep<Real>> record_step(record, [&record, &drawn](const ChordStep<Real>& step) {
      if (record.tracing()) record.trace(chordroot::trace_row(step.step, step.a, step.b, step.c, step.fc));
      if (record.drawing()) {
        // The trace row keeps the Real values, while the picture needs only doubles.
        drawn.steps.push_back({step.a.to_double(), step.b.to_double(), step.c.to_double(), step.fc.to_double()});
      }
    });
    const ChordRoot root = chord_iteration(a, b, eps, record_step, f);
    picture.draw();
    console.write_text(texts.root_label);
    console.write_real(root.c, 7, 5);
    console.write_line();
    console.write_text(texts.value_label);
    console.write_real(root.fc, 7, 5);
    console.write_line();
    if (!root.accuracy_reached) {
      rt::write_line(console, texts.accuracy_not_reached);
      // The last chord point has already been written above, so a run that falls short still shows
      // its best result along with exit code 1.
      exit_code = 1;
    }
  } else {
    // No step was made, so the picture has the curve without chords, and the exit code stays 0.
    picture.draw();
    rt::write_line(console, texts.interval_rejected);
  }
  return exit_code;
}

}  // namespace

int dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function) {
  console.clear_screen();
  record.begin_trace(chordroot::trace_header());  // after the clear, which would wipe it on a terminal
  // The order of the questions is also the order of numbers given as input: 1 1.5 0.0001 means a =
  // 1, b = 1.5 and eps = 0.0001.
  const Real a = rt::ask_real(console, texts.left_bound_prompt);
  const Real b = rt::ask_real(console, texts.right_bound_prompt);
  const Real eps = rt::ask_real(console, texts.accuracy_prompt);

  // Without a function given, the plain call of the program's own: its code and its speed.
  const int exit_code =
      function.given()
          ? root_and_result(console, record, a, b, eps, [&function](Real x) { return function(x); },
                            [&function](double x) { return function(x); }, function.text())
          : root_and_result(console, record, a, b, eps, BuiltIn{}, f<double>, function.text());

  console.read_key();
  return exit_code;
}

}  // namespace chordroot
