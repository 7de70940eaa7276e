// A stand-in for the elementary functions of real/real_functions.h while the arithmetic has none
// of its own: each through MPFR, correctly rounded as the arithmetic's will be (the host's long
// double where MPFR is not found, as in the bare build). The definitions are weak and their
// library is linked after the arithmetic, so the arithmetic's own win the moment they are there;
// then this file goes.

#include <cmath>
#include <cstdint>

#include "real/real_functions.h"
#include "real/runtime_error.h"

#ifdef STAND_IN_WITH_MPFR
#include <mpfr.h>
#endif

namespace real {

namespace {

// (-1)^negative * significand * 2^exponent as the nearest Real: the significand cut towards zero
// keeps the bit after the 40th, which alone decides the rounding (from_fields).
Real nearest(bool negative, long exponent, std::uint64_t significand) {
  if (significand == 0 || exponent < -1000) return Real();
  return Real::from_fields(negative, static_cast<int>(exponent > 1000 ? 1000 : exponent), significand);
}

#ifdef STAND_IN_WITH_MPFR

using Function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Real through(Function f, Real x) {
  mpfr_t in, out;
  mpfr_init2(in, 64);
  mpfr_init2(out, 64);
  mpfr_set_d(in, x.to_double(), MPFR_RNDN);  // exact
  f(out, in, MPFR_RNDZ);
  long exponent = 0;
  const double fraction = mpfr_get_d_2exp(&exponent, out, MPFR_RNDZ);  // 53 bits, cut
  mpfr_clear(in);
  mpfr_clear(out);
  const double magnitude = std::fabs(fraction);
  return nearest(fraction < 0, exponent - 53, static_cast<std::uint64_t>(std::ldexp(magnitude, 53)));
}

Real sqrt_of(Real x) { return through(mpfr_sqrt, x); }
Real exp_of(Real x) { return through(mpfr_exp, x); }
Real ln_of(Real x) { return through(mpfr_log, x); }
Real sin_of(Real x) { return through(mpfr_sin, x); }
Real tan_of(Real x) { return through(mpfr_tan, x); }
Real atan_of(Real x) { return through(mpfr_atan, x); }

#else

Real nearest_to(long double v) {
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(v), &exponent);
  return nearest(v < 0, exponent - 64, static_cast<std::uint64_t>(std::ldexp(fraction, 64)));
}

Real sqrt_of(Real x) { return nearest_to(std::sqrt(static_cast<long double>(x.to_double()))); }
Real exp_of(Real x) { return nearest_to(std::exp(static_cast<long double>(x.to_double()))); }
Real ln_of(Real x) { return nearest_to(std::log(static_cast<long double>(x.to_double()))); }
Real sin_of(Real x) { return nearest_to(std::sin(static_cast<long double>(x.to_double()))); }
Real tan_of(Real x) { return nearest_to(std::tan(static_cast<long double>(x.to_double()))); }
Real atan_of(Real x) { return nearest_to(std::atan(static_cast<long double>(x.to_double()))); }

#endif

}  // namespace

[[gnu::weak]] Real sqrt(Real x) {
  if (x.is_negative()) runtime_error(invalid_operation);
  return sqrt_of(x);
}

[[gnu::weak]] Real exp(Real x) {
  // Beyond the range for certain, before the host's exponent range is at stake.
  if (x.to_double() > 100) runtime_error(real_overflow);
  if (x.to_double() < -100) return Real();
  return exp_of(x);
}

[[gnu::weak]] Real ln(Real x) {
  if (x.is_negative() || x.is_zero()) runtime_error(invalid_operation);
  return ln_of(x);
}

[[gnu::weak]] Real sin(Real x) { return sin_of(x); }
[[gnu::weak]] Real tan(Real x) { return tan_of(x); }
[[gnu::weak]] Real atan(Real x) { return atan_of(x); }

}  // namespace real
