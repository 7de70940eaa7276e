// cos x for every finite Real, correctly rounded in all the cases tested (see
// tests/test_real_cos.cpp): the exact reduction of real_cos_reduction.cpp, the fixed-point
// kernels of real_cos_kernel.cpp, and one rounding to 40 bits, halfway cases away from zero.
//
// Below 3*pi/4 a short evaluation over double comes first: its error bound is far below the
// distance from a halfway point of almost every result, and a result too close to one to be
// sure of is left to the integer path. So the result is always that of the integer path, the
// same on every platform, and is found four times faster for the arguments the programs use.

#include "real_cos.h"

#include <bit>
#include <cstdint>
#include <optional>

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

// A Real's magnitude as a double (exact) and back: the fields shifted to the double's places.
constexpr int double_shift = 52 - Real::fraction_bits;
constexpr std::uint64_t double_rebias = std::uint64_t{1023 - Real::exponent_bias} << 52;

double magnitude_as_double(Real x) {
  return std::bit_cast<double>(((x.bits() & Real::magnitude_mask) << double_shift) + double_rebias);
}

// cos r for |r| <= pi/4: Taylor to r^16/16!; the rest is below 2^-58 of the result.
double cos_series(double r) {
  const double z = r * r;
  return 1 + z * (-1 / 2.0 + z * (1 / 24.0 + z * (-1 / 720.0 + z * (1 / 40320.0 + z * (-1 / 3628800.0 +
         z * (1 / 479001600.0 + z * (-1 / 87178291200.0 + z * (1 / 20922789888000.0))))))));
}

// sin r for |r| <= pi/4: Taylor to r^17/17!; the rest is below 2^-62 of the result.
double sin_series(double r) {
  const double z = r * r;
  return r * (1 + z * (-1 / 6.0 + z * (1 / 120.0 + z * (-1 / 5040.0 + z * (1 / 362880.0 + z * (-1 / 39916800.0 +
         z * (1 / 6227020800.0 + z * (-1 / 1307674368000.0 + z * (1 / 355687428096000.0)))))))));
}

// cos x for 2^-20 <= |x| < 3*pi/4 over double, or nothing when the result lies too close to a
// halfway point between Reals to round with certainty.
//
// The error: the reduction pi/2 - |x| is (half_pi_high - |x|), exact by Sterbenz's lemma, plus
// half_pi_low, rounded once (2^-53) and short of pi/2 by 2^-107, which is 2^-62 of the smallest
// distance of a Real from pi/2 (2^-45). The series and their Horner steps add less than 6 roundings
// of 2^-53 relative to results of at least 0.7 (cos) or 0.9 r (sin). So the double is within
// 2^-50 of the result, 8 of its units; 32 units are kept clear of the halfway point.
std::optional<Real> cos_over_double(Real x) {
  constexpr double half_pi_high = 1.5707963267948966;     // pi/2 rounded to double
  constexpr double half_pi_low = 6.123233995736766e-17;   // pi/2 - half_pi_high, rounded
  constexpr double quarter_pi = 0.78539816339744830962;
  const double ax = magnitude_as_double(x);
  double value;
  bool negative = false;
  if (ax <= quarter_pi) {
    value = cos_series(ax);
  } else {
    const double r = (half_pi_high - ax) + half_pi_low;  // cos x = sin(pi/2 - |x|)
    negative = r < 0;
    value = sin_series(negative ? -r : r);
  }
  // Round to 40 bits on the bit pattern: half a unit of the 40th bit added, the rest dropped.
  constexpr std::uint64_t below = (std::uint64_t{1} << double_shift) - 1;
  constexpr std::uint64_t half = std::uint64_t{1} << (double_shift - 1);
  constexpr std::uint64_t doubt = 32;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if ((bits & below) - (half - doubt) <= 2 * doubt) return std::nullopt;
  const std::uint64_t rounded = ((bits + half) & ~below) - double_rebias;
  return Real::from_bits((rounded >> double_shift) | (negative ? Real::sign_bit : 0));
}

}  // namespace

Real cos(Real x) {
  const Real::Fields fields = x.fields();
  // |x| < 2^-20: cos x > 1 - x^2/2 > 1 - 2^-41, the midpoint between 1 and the Real below it.
  if (fields.significand == 0 || fields.exponent < -59) return Real(1);

  if (abs(x) < Real::ratio(235, 100)) {  // below 3*pi/4 = 2.356...
    if (const std::optional<Real> fast = cos_over_double(x)) return *fast;
  }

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
