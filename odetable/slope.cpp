/*
 * Computes (y² + x) / (x² + y³), rounding after each operation; a zero denominator stops with 200.
 */
#include "odetable.h"

namespace odetable {

Real slope(Real x, Real y) {
  const Real c = (y * y) * y;
  const Real d = x * x + c;
  const Real n = y * y + x;
  return n / d;
}

}  // namespace odetable
