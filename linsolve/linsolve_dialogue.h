#pragma once
// The dialogue of linsolve and linsolve2: one sequence of steps, the three steps in which the two
// programs differ given as data.

#include <string_view>

#include "console.h"

namespace linsolve {

// A prompt and whether the line ends after it (the number is then typed on the next line).
struct Prompt {
  std::string_view text;
  bool ends_line;
};

// What distinguishes the two programs.
struct Variant {
  Prompt order_prompt;      // asks for n
  Prompt accuracy_prompt;   // asks for eps
  bool writes_heading;      // the heading line before the solution
};

extern const Variant linsolve_variant;
extern const Variant linsolve2_variant;

// The whole run: exit code 0, or 1 when the iteration stopped without reaching the accuracy.
int dialogue(rt::Console& console, const Variant& variant);

// The two programs' dialogues, as the program entry takes them.
int linsolve_dialogue(rt::Console& console);
int linsolve2_dialogue(rt::Console& console);

}  // namespace linsolve
