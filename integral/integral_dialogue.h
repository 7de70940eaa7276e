#pragma once
// integral's dialogue: the four numbers asked for, the integral written.

#include "console.h"

namespace integral {

// Exit code 0, or 1 when the accuracy was not reached.
int dialogue(rt::Console& console);

}  // namespace integral
