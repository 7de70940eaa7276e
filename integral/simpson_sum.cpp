#include <cstdint>

#include "integral.h"
#include "real_cos.h"

namespace integral {

using rt::Real;

Real f(Real x) { return Real(1) / (x + rt::cos(x)); }

Real simpson_sum(Real a, Real b, std::int16_t n) {
  const Real h = (b - a) / Real(n);

  // Interior nodes, reached by repeated addition of h. The bound wraps like every 16-bit
  // expression (n = -32768 gives 32767 passes); the counter stops at the bound, never past it.
  Real node_sum;
  Real x = a + h;
  const auto last_node = static_cast<std::int16_t>(n - 1);
  for (std::int16_t i = 1; i <= last_node; i = static_cast<std::int16_t>(i + 1)) {
    node_sum = node_sum + f(x);
    x = x + h;
    if (i == last_node) break;
  }

  Real midpoint_sum;
  x = ((a + a) + h) / Real(2);
  for (std::int16_t i = 1; i <= n; i = static_cast<std::int16_t>(i + 1)) {
    midpoint_sum = midpoint_sum + f(x);
    x = x + h;
    if (i == n) break;
  }

  const Real total = ((f(a) + f(b)) + Real(2) * node_sum) + Real(4) * midpoint_sum;
  return (h / Real(6)) * total;
}

}  // namespace integral
