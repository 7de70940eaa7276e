#include <cstdint>

#include "integral.h"

namespace integral {

using rt::Real;

namespace {

// The Real nearest to 1/15: the estimate is a multiplication, which rounds unlike a division.
constexpr Real one_fifteenth = Real::ratio(1, 15);

// 2n still a signed 16-bit number.
constexpr bool can_double(std::int16_t n) { return n >= -16384 && n <= 16383; }

}  // namespace

Integration integrate(std::int16_t m, Real a, Real b, Real eps) {
  std::int16_t n = m;
  if (!can_double(n)) return {simpson_sum(a, b, n), n, false};
  bool reached = false;
  while (true) {
    const Real s1 = simpson_sum(a, b, n);
    const Real s2 = simpson_sum(a, b, static_cast<std::int16_t>(2 * n));
    n = static_cast<std::int16_t>(2 * n);
    if (abs(s1 - s2) * one_fifteenth < eps) {
      reached = true;
      break;
    }
    if (!can_double(n)) break;
  }
  n = static_cast<std::int16_t>(n / 2);
  // The sum for n afresh: the last comparison's coarser sum, not its finer one.
  return {simpson_sum(a, b, n), n, reached};
}

}  // namespace integral
