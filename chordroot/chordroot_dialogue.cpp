#include "chordroot_dialogue.h"

#include <string_view>

#include "chordroot.h"
#include "chordroot_texts.h"

namespace chordroot {

namespace {

// The number is typed on the prompt's line.
Real read_value(rt::Console& console, std::string_view prompt) {
  console.write_text(prompt);
  const Real value = console.read_real();
  console.skip_line();
  return value;
}

}  // namespace

int dialogue(rt::Console& console) {
  console.clear_screen();
  const Real a = read_value(console, texts.left_bound_prompt);
  const Real b = read_value(console, texts.right_bound_prompt);
  const Real eps = read_value(console, texts.accuracy_prompt);

  int exit_code = 0;
  if (interval_accepted(a, b)) {
    const ChordRoot root = chord_iteration(a, b, eps);
    console.write_text(texts.root_label);
    console.write_real(root.c, 7, 5);
    console.write_line();
    console.write_text(texts.value_label);
    console.write_real(root.fc, 7, 5);
    console.write_line();
    if (!root.accuracy_reached) {
      console.write_text(texts.accuracy_not_reached);
      console.write_line();
      exit_code = 1;
    }
  } else {
    console.write_text(texts.interval_rejected);
    console.write_line();
  }

  console.read_key();
  return exit_code;
}

}  // namespace chordroot
