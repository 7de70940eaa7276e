#pragma once
// The dialogue of linsolve and linsolve2: one sequence of steps, the steps in which the two
// programs differ given by their texts.

#include "console/console.h"
#include "expression/function.h"
#include "linsolve/linsolve_texts.h"
#include "recording/recording.h"

namespace linsolve {

// The whole run: exit code 0, or 1 when the iteration stopped without reaching the accuracy.
// The first approximation and each sweep are the rows of the trace; the picture is of the
// largest change per sweep.
int dialogue(rt::Console& console, const ProgramTexts& program, recording::Recording& record);

// The two programs' dialogues, as the program entry takes them; they take no function.
int linsolve_dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function);
int linsolve2_dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function);

}  // namespace linsolve
