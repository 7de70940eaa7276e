#pragma once
// odetable's dialogue: the bounds, the initial condition and the steps asked for, the table written.

#include "console.h"
#include "recording.h"

namespace odetable {

// Exit code 0, or 1 when the table stalled. Every Euler step is a row of the trace; the picture
// is of the Euler polyline and the table's rows.
int dialogue(rt::Console& console, report::Recording& record);
// The same, recording nothing.
int dialogue(rt::Console& console);

}  // namespace odetable
