#include "integral_dialogue.h"

#include <cstdint>
#include <string_view>

#include "integral.h"
#include "integral_texts.h"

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

int dialogue(rt::Console& console) {
  console.clear_screen();
  console.write_text(texts.steps_prompt);
  console.write_line();
  const std::int16_t m = console.read_int();
  console.skip_line();
  const Real a = read_value(console, texts.lower_limit_prompt);
  const Real b = read_value(console, texts.upper_limit_prompt);
  const Real eps = read_value(console, texts.accuracy_prompt);

  const Integration result = integrate(m, a, b, eps);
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

}  // namespace integral
