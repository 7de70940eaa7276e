#pragma once
// The dialogue of linsolve and linsolve2: one sequence of steps, the steps in which the two
// programs differ given by their texts.

#include "console.h"
#include "linsolve_texts.h"
#include "recording.h"

namespace linsolve {

// The whole run: exit code 0, or 1 when the iteration stopped without reaching the accuracy.
// The first approximation and each sweep are the rows of the trace; the picture is of the
// largest change per sweep.
int dialogue(rt::Console& console, const ProgramTexts& program, report::Recording& record);

// The two programs' dialogues, as the program entry takes them, and the same recording nothing.
int linsolve_dialogue(rt::Console& console, report::Recording& record);
int linsolve2_dialogue(rt::Console& console, report::Recording& record);
int linsolve_dialogue(rt::Console& console);
int linsolve2_dialogue(rt::Console& console);

}  // namespace linsolve
