/*
 * Writes a prompt and reads the one number that answers it, as console calls in a fixed order:
 * prompt, number, rest of the line.
 */
#include "console/dialogue_steps.h"

namespace rt {

void write_prompt(Console& console, const Prompt& prompt) {
  console.write_text(prompt.text);
  if (prompt.ends_line) console.write_line();
}

void write_line(Console& console, std::string_view text) {
  console.write_text(text);
  console.write_line();
}

std::int16_t ask_int(Console& console, const Prompt& prompt) {
  write_prompt(console, prompt);
  const std::int16_t value = console.read_int();
  // With "12 7" typed, the 7 would otherwise answer the next prompt.
  console.skip_line();
  return value;
}

real::Real ask_real(Console& console, const Prompt& prompt) {
  write_prompt(console, prompt);
  const real::Real value = console.read_real();
  console.skip_line();
  return value;
}

}  // namespace rt
