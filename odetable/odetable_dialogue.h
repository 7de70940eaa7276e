#pragma once
// odetable's dialogue: the bounds, the initial condition and the steps asked for, the table written.

#include "console/console.h"
#include "expression/function.h"
#include "recording/recording.h"

namespace odetable {

// Exit code 0, or 1 when the table stalled. The right-hand side is `function` (of x and y) when
// one is given, else (y² + x) / (x² + y³). Every Euler step is a row of the trace; the picture is
// of the Euler polyline and the table's rows.
int dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function);

}  // namespace odetable
