#pragma once
// chordroot's dialogue: the interval and the accuracy asked for, the root written.

#include "console.h"

namespace chordroot {

// Exit code 0 (also for a rejected interval), or 1 when the accuracy was not reached.
int dialogue(rt::Console& console);

}  // namespace chordroot
