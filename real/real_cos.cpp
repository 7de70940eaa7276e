// cos x for every finite Real, correctly rounded in all the cases tested (see
// tests/test_real_cos.cpp): the exact reduction of real_cos_reduction.cpp, the fixed-point
// kernels of real_cos_kernel.cpp, and one rounding to 40 bits, halfway cases away from zero.
//
// Below 1024 a short evaluation over double comes first: its error bound is far below the
// distance from a halfway point of almost every result, and a result too close to one to be
// sure of (one in 250) is left to the integer path. So the result is always that of the
// integer path, the same on every platform, and is found several times faster for the
// arguments the programs use.

#include "real/real_cos.h"

#include <cstdint>

#include "real/real_cos_kernel.h"
#include "real/real_cos_reduction.h"

namespace real {
namespace {

using cos_detail::uint128;
using cos_detail::WideValue;

// The nearest Real to value (which is at least 2^-128), halfway cases away from zero.
Real round_to_real(bool negative, WideValue value) {
  return real_internals::round_wide_to_real(negative, value.exponent, value.significand);
}

// cos x for 2^-20 <= |x| < 1024 over double, ax = |x|: the double to round, unless it lies too
// close to a halfway point between Reals to round with certainty (cos_detail::clear_of_halfway).
//
// cos x = +-cos r or +-sin r with r = |x| - n * pi/2, |r| <= pi/4: below pi/4, r = |x| exactly;
// below 2.35, cos x = sin(pi/2 - |x|) from a two-part pi/2; above, n is the nearest integer to
// |x| * 2/pi and r comes from a three-part pi/2 (Cody and Waite). cos r = 1 - z/2! + z^2/4! - ...
// with z = r^2 is taken to z^7/14!, sin r = r * (1 - z/3! + ...) to z^7/15!; each polynomial in
// z is evaluated by Estrin's scheme, (c0 + c1 z) + z^2 (c2 + c3 z) + z^4 ((c4 + c5 z) +
// z^2 (c6 + c7 z)), whose chain of dependent operations is less than half as long as Horner's.
//
// The error, with u = 2^-53 (an operation's relative error is at most u, and at most u/2 of a
// result in [1/2, 1)), in units of the last place of the double result (u for a result in
// [1/2, 1); a relative error of k u is below k units in any binade):
// - r. Below 2.35: (half_pi_high - |x|) is exact by Sterbenz's lemma, adding half_pi_low rounds
//   once; pi/2 is known to 2^-107 and no Real of at least 3/4 comes nearer to a multiple of
//   pi/2 than 2^-45.3, so r errs by u + 2^-61 relative. Above: n * pi_part1, n * pi_part2 and
//   |x| - n * pi_part1 are exact (n < 2^10, pi_part1 and pi_part2 have 31 and 32 bits, |x|
//   and pi_part1 lie on the grid of 2^-38, and the difference is below 1); subtracting
//   n * pi_part2 and then n * pi_part3 (below 2^-58, so its own rounding is below 2^-111)
//   rounds twice, each time by u of a value within 2^-13 of r; the three parts miss pi/2 by
//   2^-122. So r errs by less than 2.1 u relative, and the computed n, within 2^-43 of
//   |x| * 2/pi, keeps |r| below 0.7854.
// - cos r: the series left out is at most 0.7854^16/16! = 9.03 u, the result being in
//   [0.7, 1); the three additions forming the result (1 - z/2, then + z^2 ..., then
//   + z^4 ...) err by u/2 each; z errs by 2 * 2.1 u + u relative, which moves the result by
//   at most z/2 times that, 1.61 u; all the smaller terms by less than 0.25 u. In all below
//   12.4 u, that is 12.4 units (cos_series_error).
// - sin r: z errs as above; the series in z, at least 0.9, errs by less than 2.6 u relative
//   from its roundings and 0.6 u from the terms left out; r by 2.1 u and the final product by
//   u. In all below 6.3 u relative, that is below 6.3 units (sin_series_error).
// 16 units are kept clear of the halfway point (doubt_band), so a result outside that band
// rounds as the exact cosine does. tests/test_real_cos.cpp holds the evaluation to these bounds.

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

// Always inlined: with the tests' entry below as a second caller, the compiler would otherwise
// make real::cos call it.
[[gnu::always_inline]] inline double evaluate_over_double(double ax) {
  constexpr double half_pi_high = 1.5707963267948966;     // pi/2 rounded to double
  constexpr double half_pi_low = 6.123233995736766e-17;   // pi/2 - half_pi_high, rounded
  constexpr double quarter_pi = 0.78539816339744830962;
  constexpr double below_three_quarter_pi = 2.35;
  double value;
  if (ax <= quarter_pi) {
    value = estrin(ax * ax, cos_coefficients);
  } else if (ax < below_three_quarter_pi) {
    const double r = (half_pi_high - ax) + half_pi_low;  // cos x = sin(pi/2 - |x|)
    value = r * estrin(r * r, sin_coefficients);
  } else {
    const auto [r, quadrant] = cos_detail::reduce_over_double(ax);
    // cos(n * pi/2 + r) is cos r, -sin r, -cos r, sin r for n = 0, 1, 2, 3 modulo 4.
    const bool odd = (quadrant & 1) != 0;
    value = (odd ? r : 1.0) * estrin(r * r, odd ? sin_coefficients : cos_coefficients);
    if (quadrant == 1 || quadrant == 2) value = -value;
  }
  return value;
}

// cos x by the exact reduction and the fixed-point kernels.
Real cos_over_integers(Real x) {
  const Real::Fields fields = x.fields();
  // |x| < 2^-20: cos x > 1 - x^2/2 > 1 - 2^-41, the midpoint between 1 and the Real below it.
  if (fields.significand == 0 || fields.exponent < -59) return Real(1);

  // Below 3/4 the argument is its own reduction.
  constexpr Real three_quarters = Real::ratio(3, 4);  // constexpr: not divided out on every call
  if (abs(x) < three_quarters) {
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

// For the tests.
double cos_detail::cos_over_double(double ax) { return evaluate_over_double(ax); }

Real cos(Real x) {
  const double ax = real_internals::Access::value(abs(x));
  if (ax >= 0x1p-20 && ax < 1024) {
    const double value = evaluate_over_double(ax);
    if (cos_detail::clear_of_halfway(value)) return real_internals::round_to_real(value);
  }
  return cos_over_integers(x);
}

}  // namespace real
