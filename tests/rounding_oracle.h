#pragma once
// The tests' one rounding of an exact value to a Real, in GMP rationals and written plainly from
// the rule, apart from the arithmetic's own rounding: 40 significant bits, halfway cases away
// from zero, then the range: above the largest Real is an error, below the smallest is 0.
// The Real is put together from its 48-bit word, so no rounding of the code under test is used.

#include <gmpxx.h>
#include <mpfr.h>

#include <cstdint>
#include <optional>

#include "real/real.h"

namespace test_support {

// The k with 2^k <= |v| < 2^(k + 1), for v != 0.
inline long floor_log2(const mpq_class& v) {
  const mpz_class num = abs(v.get_num());
  const mpz_class& den = v.get_den();
  // |v| lies in (2^(k - 1), 2^(k + 1)) for k the difference of the lengths.
  long k = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
  const bool below = k >= 0 ? num < (mpz_class(den) << static_cast<unsigned long>(k))
                            : (mpz_class(num) << static_cast<unsigned long>(-k)) < den;
  return below ? k - 1 : k;
}

// floor(|v| * 2^shift), the sign left out.
inline mpz_class scaled_floor(const mpq_class& v, long shift) {
  mpz_class num = abs(v.get_num());
  mpz_class den = v.get_den();
  if (shift >= 0) num <<= static_cast<unsigned long>(shift);
  else den <<= static_cast<unsigned long>(-shift);
  return num / den;  // both positive: the floor
}

// v cut toward zero to its leading `bits` significant bits.
inline mpq_class truncated(const mpq_class& v, long bits) {
  if (v == 0) return v;
  const long last = floor_log2(v) - bits + 1;  // the exponent of the last bit kept
  mpq_class cut(scaled_floor(v, -last));
  if (last >= 0) mpq_mul_2exp(cut.get_mpq_t(), cut.get_mpq_t(), static_cast<unsigned long>(last));
  else mpq_div_2exp(cut.get_mpq_t(), cut.get_mpq_t(), static_cast<unsigned long>(-last));
  return v < 0 ? mpq_class(-cut) : cut;
}

// The Real nearest to v, halfway cases away from zero; nullopt above the largest Real, 0 below
// the smallest (both decided after the rounding).
inline std::optional<real::Real> nearest_real(const mpq_class& v) {
  if (v == 0) return real::Real();
  long exponent = floor_log2(v) - 39;  // of the significand's last bit
  mpz_class significand = (scaled_floor(v, 1 - exponent) + 1) >> 1;  // the halfway bit added, then dropped
  if (significand == mpz_class(1) << 40) {  // rounded up into the next binade
    significand >>= 1;
    ++exponent;
  }
  const long biased = exponent + 39 + 129;
  if (biased > 255) return std::nullopt;
  if (biased < 1) return real::Real();
  const std::uint64_t fraction = mpz_class(significand - (mpz_class(1) << 39)).get_ui();
  const std::uint64_t sign = v < 0 ? std::uint64_t{1} << 47 : 0;
  return real::Real::from_bits(sign | static_cast<std::uint64_t>(biased) << 39 | fraction);
}

// The same for an MPFR number, taken exactly.
inline std::optional<real::Real> nearest_real(mpfr_srcptr v) {
  mpq_class exact;
  mpfr_get_q(exact.get_mpq_t(), v);
  return nearest_real(exact);
}

}  // namespace test_support
