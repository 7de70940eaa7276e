#pragma once
// The steps the programs' dialogues are made of, over the console's operations: a prompt, and a
// number asked for after it, the rest of its typed line discarded.

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "real/real.h"

namespace rt {

// A prompt and whether the line ends after it (the number is then typed on the next line).
struct Prompt {
  std::string_view text;
  bool ends_line;
};

void write_prompt(Console& console, const Prompt& prompt);

// The text and a line end.
void write_line(Console& console, std::string_view text);

// The prompt, then read_int or read_real, then skip_line.
std::int16_t ask_int(Console& console, const Prompt& prompt);
real::Real ask_real(Console& console, const Prompt& prompt);

}  // namespace rt
