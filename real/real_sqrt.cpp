// sqrt x: the hardware's square root of the double holding x is the exact root rounded to 53
// bits (IEEE 754 asks that of every platform, as of + - * /), and rounding that to 40 bits is
// the correctly rounded root unless it landed exactly on a 40-bit halfway point (one root in
// 8192). The exact root is never a halfway point itself: (2a + 1)^2 * 2^(2j), the square of a
// 41-bit odd significand, has more than 40 significant bits. So on a halfway point h one integer
// comparison of x with h^2 says on which side the root lies. A root that a Real holds is found
// exactly, by the hardware.

#include <cmath>
#include <cstdint>

#include "real/real_functions.h"
#include "real/real_functions_detail.h"

namespace real {
namespace {

using functions_detail::uint128;

double hardware_sqrt(double x) {
#if REAL_SSE2
  const __m128d v = _mm_castsi128_pd(real_internals::as_vector(x));  // in its own register, no move
  return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
#else
  return std::sqrt(x);  // x > 0: the correctly rounded root, without errno's branch being taken
#endif
}

// The root to round for x, whose hardware root landed on the halfway point `root`: the double just
// below it when x < root^2, which rounds down, else root, which rounds up.
[[gnu::noinline]] double decided_root(double x, double root) {
  using namespace real_internals;
  const Real::Fields fields = Access::make(x).fields();
  // root = h * 2^(e - 40) with h its 41-bit significand (odd) and e its binary exponent.
  const std::uint64_t h = ((pattern_of(root) & double_fraction_mask) | double_hidden_bit) >> (dropped_bits - 1);
  const int e = static_cast<int>(exponent_field(root)) - double_bias;
  // x < h^2 * 2^(2e - 80)  <=>  significand * 2^shift < h^2, with shift = exponent - 2e + 80:
  // 41 or 42, since x and root^2 agree to 2^-51 and h^2 has 81 or 82 bits, the significand 40.
  const int shift = fields.exponent - 2 * e + 80;
  return (uint128{fields.significand} << shift) < uint128{h} * h ? below(root) : root;
}

}  // namespace

Real sqrt(Real x) {
  const double value = real_internals::Access::value(x);
  if (value <= 0) {
    if (value == 0) return x;
    runtime_error(invalid_operation);
  }
  double root = hardware_sqrt(value);
  if (real_internals::on_halfway(root)) [[unlikely]] root = decided_root(value, root);
  return real_internals::Access::make(real_internals::rounded(root));  // 2^-64 .. 2^63.5: always within the range
}

}  // namespace real
