#pragma once
// odetable's dialogue: the bounds, the initial condition and the steps asked for, the table written.

#include "console.h"

namespace odetable {

// Exit code 0, or 1 when the table stalled.
int dialogue(rt::Console& console);

}  // namespace odetable
