#pragma once
// integral's dialogue: the four numbers asked for, the integral written.

#include "console/console.h"
#include "expression/function.h"
#include "recording/recording.h"

namespace integral {

// Exit code 0, or 1 when the accuracy was not reached. The integrand is `function` when one is
// given, else 1 / (x + cos x). Each comparison of the doubling is a row of the trace; the picture
// is of the integrand and the estimates.
int dialogue(rt::Console& console, recording::Recording& record, const expression::Function& function);

}  // namespace integral
