#pragma once
// Cosine of a Real, to Real precision, the same on every platform (no host libm).

#include "real/real.h"

namespace real {

Real cos(Real x);

}  // namespace real
