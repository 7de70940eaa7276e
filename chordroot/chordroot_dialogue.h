#pragma once
// chordroot's dialogue: the interval and the accuracy asked for, the root written.

#include "console/console.h"
#include "expression/function.h"
#include "recording/recording.h"

namespace chordroot {

// Exit code 0 (also for a rejected interval), or 1 when the accuracy was not reached. f is
// `function` when one is given, else x^3 - 7.1x + 6.25. Each chord step is a row of the trace;
// the picture is of f, the chords and the root.
int dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function);

}  // namespace chordroot
