#include "chordroot_dialogue.h"

#include "chordroot.h"
#include "chordroot_picture.h"
#include "chordroot_texts.h"
#include "trace_rows.h"

namespace chordroot {

int dialogue(rt::Console& console, report::Recording& record) {
  record.begin_trace(report::chordroot_trace_header());
  console.clear_screen();
  const Real a = rt::ask_real(console, texts.left_bound_prompt);
  const Real b = rt::ask_real(console, texts.right_bound_prompt);
  const Real eps = rt::ask_real(console, texts.accuracy_prompt);

  report::ChordrootRun drawn{a, b, eps, {}};
  report::PictureAtEnd picture(record, [&drawn] { return report::chordroot_picture(drawn, f<double>); });
  int exit_code = 0;
  if (interval_accepted(a, b)) {
    const report::StepRecorder<ChordStep<Real>> record_step(record, [&record, &drawn](const ChordStep<Real>& step) {
      if (record.tracing()) record.trace(report::chordroot_trace_row(step.step, step.a, step.b, step.c, step.fc));
      if (record.drawing()) {
        drawn.steps.push_back({step.a.to_double(), step.b.to_double(), step.c.to_double(), step.fc.to_double()});
      }
    });
    const ChordRoot root = chord_iteration(a, b, eps, record_step);
    picture.draw();
    console.write_text(texts.root_label);
    console.write_real(root.c, 7, 5);
    console.write_line();
    console.write_text(texts.value_label);
    console.write_real(root.fc, 7, 5);
    console.write_line();
    if (!root.accuracy_reached) {
      rt::write_line(console, texts.accuracy_not_reached);
      exit_code = 1;
    }
  } else {
    picture.draw();
    rt::write_line(console, texts.interval_rejected);
  }

  console.read_key();
  return exit_code;
}

int dialogue(rt::Console& console) { return report::unrecorded<dialogue>(console); }

}  // namespace chordroot
