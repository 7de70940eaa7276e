// cos x for every finite Real, correctly rounded in all the cases tested (see
// tests/test_real_cos.cpp): the exact reduction of real_cos_reduction.cpp, the fixed-point
// kernels of real_cos_kernel.cpp, and one rounding to 40 bits, halfway cases away from zero.
// Integer arithmetic only, so the result is the same on every platform.

#include "real_cos.h"

#include "real_cos_kernel.h"
#include "real_cos_reduction.h"

namespace rt {
namespace {

using cos_detail::uint128;
using cos_detail::WideValue;

// The nearest Real to value (which is at least 2^-128), halfway cases away from zero.
Real round_to_real(bool negative, WideValue value) {
  constexpr int dropped = 128 - Real::significand_bits;
  std::uint64_t significand = (static_cast<std::uint64_t>(value.significand >> (dropped - 1)) + 1) >> 1;
  int exponent = value.exponent + dropped;
  if (significand >> Real::significand_bits) {  // rounded up to the next power of two
    significand >>= 1;
    ++exponent;
  }
  return Real::from_fields(negative, exponent, significand);
}

}  // namespace

Real cos(Real x) {
  const Real::Fields fields = x.fields();
  // |x| < 2^-20: cos x > 1 - x^2/2 > 1 - 2^-41, the midpoint between 1 and the Real below it.
  if (fields.significand == 0 || fields.exponent < -59) return Real(1);

  // Below 3/4 the argument is its own reduction.
  if (abs(x) < Real::ratio(3, 4)) {
    const cos_detail::ReducedArgument y{uint128{fields.significand} << (128 - Real::significand_bits),
                                        -Real::significand_bits - fields.exponent};
    return round_to_real(false, cos_detail::cos_kernel(y));
  }

  // cos(n * pi/2 + y) is cos y, -sin y, -cos y, sin y for n = 0, 1, 2, 3 modulo 4.
  const cos_detail::Reduction reduced = cos_detail::reduce_argument(fields.significand, fields.exponent);
  const bool odd = (reduced.quadrant & 1) != 0;
  const WideValue magnitude = odd ? cos_detail::sin_kernel(reduced.angle) : cos_detail::cos_kernel(reduced.angle);
  const bool negative = (reduced.quadrant == 1 || reduced.quadrant == 2) != (odd && reduced.negative);
  return round_to_real(negative, magnitude);
}

}  // namespace rt
