#pragma once
// The elementary functions of a Real beside the cosine (real_cos.h): each returns the Real
// nearest the exact value, halfway cases away from zero, the same bits on every platform (no
// host libm). A result beyond the range stops with 205 (real_overflow), one below it is 0; an
// argument outside the domain (sqrt of a negative number, ln of a number <= 0) stops with 207
// (invalid_operation).

#include "real/real.h"

namespace real {

Real sqrt(Real x);
Real exp(Real x);
Real ln(Real x);
Real sin(Real x);
Real tan(Real x);
Real atan(Real x);

}  // namespace real
