#pragma once
// Cosine of a Real, to Real precision, the same on every platform (no host libm).

#include "real.h"

namespace rt {

Real cos(Real x);

}  // namespace rt
