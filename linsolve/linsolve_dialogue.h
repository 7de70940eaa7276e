#pragma once
// The dialogue of linsolve and linsolve2: one sequence of steps, the steps in which the two
// programs differ given by their texts.

#include "console.h"
#include "linsolve_texts.h"

namespace linsolve {

// The whole run: exit code 0, or 1 when the iteration stopped without reaching the accuracy.
int dialogue(rt::Console& console, const ProgramTexts& program);

// The two programs' dialogues, as the program entry takes them.
int linsolve_dialogue(rt::Console& console);
int linsolve2_dialogue(rt::Console& console);

}  // namespace linsolve
