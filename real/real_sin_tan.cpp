// sin x and tan x. Below 2^-20 in magnitude each rounds to x itself: sin x = x - x^3/6 + ...
// and tan x = x + x^3/3 + ... differ from x by less than x * 2^-41, closer than the halfway
// points beside x. Below 1024 a short evaluation over double comes first, as in real::cos;
// otherwise, and where it lies too close to a halfway point, the cosine's exact reduction
// (real_cos_reduction.cpp) and its fixed-point kernels give the result. tan x is never 0 nor
// beyond the range: no Real comes within 2^-46 of a multiple of pi/2.

#include <bit>
#include <cstdint>

#include "real/real_cos_kernel.h"
#include "real/real_cos_reduction.h"
#include "real/real_functions.h"
#include "real/real_functions_detail.h"

namespace real {
namespace functions_detail {
namespace {

// The evaluation over double, for 2^-20 <= |x| < 1024: |x| = n pi/2 + r with |r| <= 0.7854 by
// real::cos's reduction over double (real_cos.cpp: n the nearest integer to |x| 2/pi, r from a
// three-part pi/2), here for every |x|, n = 0 giving r = |x| exactly. Both of
//   sin r = r + r z (-1/3! + z/5! - ... + z^7/17!)  and  cos r = (1 - z/2) + z^2 (1/4! - ... - z^7/18!)
// with z = r^2, each polynomial in z by Estrin's scheme; sin x and tan x pick from them by n mod 4.
//
// The error, with u = 2^-53 (an operation's relative error is at most u):
// - r: exact for n = 0; otherwise |x| > 3/4 and r is within 2.1 u relative (derived in
//   real_cos.cpp for |x| >= 2.35; below, |x| lies on the grid of 2^-40 and |x| - pi_part1 is
//   exact all the same).
// - sin r, against sin of the computed r: the terms left out are below 0.001 u relative; the
//   polynomial, at least 0.1615, errs by 3.3 u relative (its three additions by u/8 each, 1/6 by
//   u/8, z's rounding through it); with the roundings of z, r z and the product the correction
//   errs by 6.3 u relative, and it is at most z/6 < 0.103 of r: 0.72 u of sin r. The last
//   addition rounds by half a unit. r's error moves sin r by at most its relative error (r cot r
//   <= 1). In all below 0.5 + 0.72 + 2.1 = 3.32 units.
// - cos r, in [0.707, 1] (units of 2^-53): 1 - z/2 errs by u/2 from its rounding and 0.31 u from
//   z's; the second term, below 0.0159, by 7 u relative (0.11 u); the last addition by u/2; the
//   terms left out by 0.02 u: 1.44 units. r's error moves cos r by sin r * r * 2.1 u <= 1.17 u.
//   In all below 2.61 units.
// - tan r = sin r / cos r (or -cos r / sin r): 1.72 u and 2.04 u relative from the two series
//   (the first with its last rounding), u from the division, and r's error moves tan r by its
//   relative error times r / (sin r cos r) <= pi/2: 3.3 u. In all below 8.06 units.
// So below 3.4 units (sin_error) and 8.1 units (tan_error).
struct Series {
  double sin_r;
  double cos_r;
  unsigned quadrant;  // n mod 4
};

[[gnu::always_inline]] inline Series evaluate(double ax) {
  const auto [r, quadrant] = cos_detail::reduce_over_double(ax);
  const double z = r * r;
  const double z2 = z * z;
  const double z4 = z2 * z2;
  constexpr double s[8] = {-1 / 6.0, 1 / 120.0, -1 / 5040.0, 1 / 362880.0, -1 / 39916800.0, 1 / 6227020800.0,
                           -1 / 1307674368000.0, 1 / 355687428096000.0};
  constexpr double c[8] = {1 / 24.0, -1 / 720.0, 1 / 40320.0, -1 / 3628800.0, 1 / 479001600.0, -1 / 87178291200.0,
                           1 / 20922789888000.0, -1 / 6402373705728000.0};
  const double sin_polynomial = ((s[0] + s[1] * z) + z2 * (s[2] + s[3] * z)) + z4 * ((s[4] + s[5] * z) + z2 * (s[6] + s[7] * z));
  const double cos_polynomial = ((c[0] + c[1] * z) + z2 * (c[2] + c[3] * z)) + z4 * ((c[4] + c[5] * z) + z2 * (c[6] + c[7] * z));
  return {r + (r * z) * sin_polynomial, (1 - 0.5 * z) + z2 * cos_polynomial,
          quadrant};
}

// The sign of x moved onto a value: its sign bit flipped when `flip`.
inline double with_sign(double value, bool flip) {
  return real_internals::double_of(real_internals::pattern_of(value) ^ (flip ? real_internals::double_sign : 0));
}

// sin(n pi/2 + r) is sin r, cos r, -sin r, -cos r for n = 0, 1, 2, 3 modulo 4.
[[gnu::always_inline]] inline double evaluate_sin(double x) {
  const Series series = evaluate(std::bit_cast<double>(real_internals::pattern_of(x) & ~real_internals::double_sign));
  const double value = (series.quadrant & 1) != 0 ? series.cos_r : series.sin_r;
  return with_sign(value, ((series.quadrant & 2) != 0) != (x < 0));
}

// tan(n pi/2 + r) is tan r for even n, -1/tan r for odd n.
[[gnu::always_inline]] inline double evaluate_tan(double x) {
  const Series series = evaluate(std::bit_cast<double>(real_internals::pattern_of(x) & ~real_internals::double_sign));
  const bool odd = (series.quadrant & 1) != 0;
  const double value = (odd ? series.cos_r : series.sin_r) / (odd ? series.sin_r : series.cos_r);
  return with_sign(value, odd != (x < 0));
}

// |x| = n pi/2 + f with |f| <= pi/4 as the cosine's integer path takes it: below 3/4 |x| itself.
cos_detail::Reduction reduce_exactly(Real x) {
  const Real::Fields fields = x.fields();
  if (abs(x) < Real::ratio(3, 4)) {
    return {0, false, {uint128{fields.significand} << (128 - Real::significand_bits), -Real::significand_bits - fields.exponent}};
  }
  return cos_detail::reduce_argument(fields.significand, fields.exponent);
}

}  // namespace

double sin_over_double(double x) { return evaluate_sin(x); }
double tan_over_double(double x) { return evaluate_tan(x); }

// sin x over integers: sin(n pi/2 + f) as above, with f = +-angle, sin f = +-sin angle.
WideResult sin_over_integers(Real x) {
  const cos_detail::Reduction reduced = reduce_exactly(x);
  const bool odd = (reduced.quadrant & 1) != 0;
  const WideValue magnitude = odd ? cos_detail::cos_kernel(reduced.angle) : cos_detail::sin_kernel(reduced.angle);
  const bool negative = (reduced.quadrant >= 2) != (!odd && reduced.negative);
  return {negative != x.is_negative(), magnitude};
}

// tan x over integers: sin angle / cos angle, or its inverse for odd n; each kernel within
// 2^-117 relative and the quotient within 2^-127, so within 2^-116 in all.
WideResult tan_over_integers(Real x) {
  const cos_detail::Reduction reduced = reduce_exactly(x);
  const bool odd = (reduced.quadrant & 1) != 0;
  const WideValue sine = cos_detail::sin_kernel(reduced.angle);
  const WideValue cosine = cos_detail::cos_kernel(reduced.angle);
  const WideValue magnitude = odd ? quotient(cosine, sine) : quotient(sine, cosine);
  return {(odd != reduced.negative) != x.is_negative(), magnitude};
}

}  // namespace functions_detail

Real sin(Real x) {
  const double value = real_internals::Access::value(x);
  const double magnitude = real_internals::Access::value(abs(x));
  if (magnitude < 0x1p-20) return x;
  if (magnitude < 1024) {
    const double result = functions_detail::evaluate_sin(value);
    if (functions_detail::clear_of_halfway(result, functions_detail::sin_doubt)) return real_internals::round_to_real(result);
  }
  return functions_detail::round_wide(functions_detail::sin_over_integers(x));
}

Real tan(Real x) {
  const double value = real_internals::Access::value(x);
  const double magnitude = real_internals::Access::value(abs(x));
  if (magnitude < 0x1p-20) return x;
  if (magnitude < 1024) {
    const double result = functions_detail::evaluate_tan(value);
    if (functions_detail::clear_of_halfway(result, functions_detail::tan_doubt)) return real_internals::round_to_real(result);
  }
  return functions_detail::round_wide(functions_detail::tan_over_integers(x));
}

}  // namespace real
