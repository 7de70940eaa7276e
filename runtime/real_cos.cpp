// cos x for every finite Real, correctly rounded in all the cases tested (see
// tests/test_real_cos.cpp): the exact reduction of real_cos_reduction.cpp, the fixed-point
// kernels of real_cos_kernel.cpp, and one rounding to 40 bits, halfway cases away from zero.
//
// Below 3*pi/4 a short evaluation over double comes first: its error bound is far below the
// distance from a halfway point of almost every result, and a result too close to one to be
// sure of (one in 250) is left to the integer path. So the result is always that of the
// integer path, the same on every platform, and is found several times faster for the
// arguments the programs use.

#include "real_cos.h"

#include <bit>
#include <cstdint>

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

// cos x for 2^-20 <= |x| < 2.35 over double: the bits of the Real, or 0 when the result lies
// too close to a halfway point between Reals to round with certainty (cos x is never 0 here).
//
// Below pi/4, cos r = 1 - z/2! + z^2/4! - ... with z = r^2 taken to z^7/14!; above it,
// cos x = sin r with r = pi/2 - |x| in (-pi/4, pi/4), and sin r = r * (1 - z/3! + ...) taken to
// z^7/15!. Each polynomial in z is evaluated by Estrin's scheme, (c0 + c1 z) + z^2 (c2 + c3 z) +
// z^4 ((c4 + c5 z) + z^2 (c6 + c7 z)), whose chain of dependent operations is less than half
// as long as Horner's.
//
// The error, with u = 2^-53 (an operation's relative error is at most u, and at most u/2 of a
// result in [1/2, 1)), in units of the last place of the double result (u for a result in
// [1/2, 1); a relative error of k u is below k units in any binade):
// - cos: the series left out is at most (pi/4)^16/16! = 9.03 u, the result being in [0.7, 1); the
//   three additions forming the result (1 - z/2, then + z^2 ..., then + z^4 ...) err by u/2
//   each, the rounding of z by u * z/2 <= 0.31 u, all the smaller terms by less than 0.1 u.
//   In all below 11 u, that is 11 units.
// - sin: r = (half_pi_high - |x|) + half_pi_low, the subtraction exact by Sterbenz's lemma, has
//   the relative error u of its rounding plus 2^-61 (pi/2 is known to 2^-107, no Real comes
//   nearer to it than 2^-45.2). z then errs by 3 u relative; the series in z, at least 0.9,
//   by less than 2.3 u relative from its roundings and 0.6 u from the terms left out; the final
//   product by u. In all below 5 u relative, that is below 5 units.
// 16 units are kept clear of the halfway point, so a result outside that band rounds as the
// exact cosine does.
constexpr int double_shift = 52 - Real::fraction_bits;
constexpr std::uint64_t double_rebias = std::uint64_t{1023 - Real::exponent_bias} << 52;

// inline: a call here would lengthen the chain that the scheme shortens.
template <class Coefficients>
inline double estrin(double z, const Coefficients& c) {
  const double z2 = z * z;
  const double z4 = z2 * z2;
  return ((c[0] + c[1] * z) + z2 * (c[2] + c[3] * z)) + z4 * ((c[4] + c[5] * z) + z2 * (c[6] + c[7] * z));
}

constexpr double cos_coefficients[8] = {1, -1 / 2.0, 1 / 24.0, -1 / 720.0, 1 / 40320.0, -1 / 3628800.0,
                                        1 / 479001600.0, -1 / 87178291200.0};
constexpr double sin_coefficients[8] = {1, -1 / 6.0, 1 / 120.0, -1 / 5040.0, 1 / 362880.0, -1 / 39916800.0,
                                        1 / 6227020800.0, -1 / 1307674368000.0};

std::uint64_t cos_over_double(std::uint64_t magnitude) {
  constexpr double half_pi_high = 1.5707963267948966;     // pi/2 rounded to double
  constexpr double half_pi_low = 6.123233995736766e-17;   // pi/2 - half_pi_high, rounded
  constexpr double quarter_pi = 0.78539816339744830962;
  const auto ax = std::bit_cast<double>((magnitude << double_shift) + double_rebias);  // exact
  double value;
  if (ax <= quarter_pi) {
    value = estrin(ax * ax, cos_coefficients);
  } else {
    const double r = (half_pi_high - ax) + half_pi_low;
    value = r * estrin(r * r, sin_coefficients);
  }
  // Round to 40 bits on the bit pattern: half a unit of the 40th bit added, the rest dropped;
  // the double's sign moved to the Real's place.
  constexpr std::uint64_t below = (std::uint64_t{1} << double_shift) - 1;
  constexpr std::uint64_t half = std::uint64_t{1} << (double_shift - 1);
  constexpr std::uint64_t doubt = 16;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t value_magnitude = bits & ~(std::uint64_t{1} << 63);
  if ((bits & below) - (half - doubt) <= 2 * doubt) return 0;
  return ((value_magnitude + half - double_rebias) >> double_shift) | ((bits >> 16) & Real::sign_bit);
}

// cos x by the exact reduction and the fixed-point kernels.
Real cos_over_integers(Real x) {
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

}  // namespace

Real cos(Real x) {
  constexpr std::uint64_t smallest = Real::from_fields(false, -59, Real::hidden_bit).bits();  // 2^-20
  constexpr std::uint64_t limit = Real::ratio(235, 100).bits();  // below 3*pi/4 = 2.356...
  const std::uint64_t magnitude = x.bits() & Real::magnitude_mask;
  if (magnitude - smallest < limit - smallest) {
    if (const std::uint64_t bits = cos_over_double(magnitude)) return Real::from_bits(bits);
  }
  return cos_over_integers(x);
}

}  // namespace rt
