#pragma once
// The Reals that come nearest to multiples of pi/2, for the tests of the reductions: for each
// exponent e, the 40-bit m for which m * 2^e comes nearest to a multiple of pi/2 are multiples
// of the denominators of the continued fraction of 2^e * 2/pi (modulo 1) that reach
// [2^39, 2^40), and the intermediate fractions between them (test_real_cos.cpp and
// test_real_functions.cpp).

#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "real/real.h"

namespace test_support {

inline std::vector<std::uint64_t> significands_nearest_half_pi_multiples(int exponent) {
  mpfr_t rest, whole;
  mpfr_init2(rest, 1200);
  mpfr_init2(whole, 1200);
  mpfr_const_pi(rest, MPFR_RNDN);
  mpfr_ui_div(rest, 2, rest, MPFR_RNDN);
  mpfr_mul_2si(rest, rest, exponent, MPFR_RNDN);
  mpfr_frac(rest, rest, MPFR_RNDN);
  constexpr std::uint64_t low = std::uint64_t{1} << 39, high = std::uint64_t{1} << 40;
  std::vector<std::uint64_t> candidates;
  std::uint64_t previous = 0, current = 1;  // denominators q(k-1), q(k)
  while (current < high && mpfr_zero_p(rest) == 0) {
    mpfr_ui_div(rest, 1, rest, MPFR_RNDN);
    mpfr_floor(whole, rest);
    mpfr_sub(rest, rest, whole, MPFR_RNDN);
    const double quotient = mpfr_get_d(whole, MPFR_RNDN);
    for (std::uint64_t j = std::max<std::uint64_t>(1, (low + current - 1) / current), count = 0;
         j * current < high && count < 8; ++j, ++count) {
      candidates.push_back(j * current);
    }
    for (std::uint64_t j = 1; j <= 8 && j <= quotient && previous + j * current < high; ++j) {
      if (previous + j * current >= low) candidates.push_back(previous + j * current);
    }
    const std::uint64_t next = quotient * static_cast<double>(current) + static_cast<double>(previous) < 2.0 * high
                                   ? static_cast<std::uint64_t>(quotient) * current + previous
                                   : high;
    previous = current;
    current = next;
  }
  mpfr_clear(rest);
  mpfr_clear(whole);
  return candidates;
}

// Those Reals of at least `least`, for every exponent up to the largest, each with the Reals
// next to it.
inline std::vector<real::Real> reals_nearest_half_pi_multiples(real::Real least) {
  std::vector<real::Real> reals;
  for (int exponent = -40; exponent <= 87; ++exponent) {
    for (const std::uint64_t m : significands_nearest_half_pi_multiples(exponent)) {
      const real::Real x = real::Real::from_fields(false, exponent, m);
      if (x < least) continue;
      for (int step = -1; step <= 1; ++step) reals.push_back(real::Real::from_bits(x.bits() + step));
    }
  }
  return reals;
}

}  // namespace test_support
