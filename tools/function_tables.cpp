// Writes the tables of real/real_function_tables.cpp from their definitions, with MPFR at 300
// bits (tests/test_real_functions.cpp checks every entry against the same definitions):
//   g++ -O2 -std=c++20 tools/function_tables.cpp -lmpfr -lgmp -o function_tables && ./function_tables

#include <mpfr.h>

#include <cstdint>
#include <cstdio>

namespace {

// Computes constants and function values at this precision and prints them as table text on
// standard output. Most values are split into a double and the rest that it misses, so that the
// two together carry about twice the precision of one; the integer tables are printed as 128-bit
// constants instead. In main, ln2 and pi are computed once and kept, while x and y are scratch
// that each section overwrites.
constexpr mpfr_prec_t wide = 300;

struct Number {
  mpfr_t v;
  explicit Number(mpfr_prec_t precision = wide) { mpfr_init2(v, precision); }
  ~Number() { mpfr_clear(v); }
};

// value rounded to nearest to a multiple of 2^-45.
double on_grid_45(mpfr_srcptr value) {
  // Scaling by a power of two is exact, so only the rint rounds, with ties to even: 2.5 steps
  // become 2. Multiples of 2^-45 below 2^8 fit the 53 bits of a double, and so do their sums
  // within that range.
  Number scaled;
  mpfr_mul_2si(scaled.v, value, 45, MPFR_RNDN);
  mpfr_rint(scaled.v, scaled.v, MPFR_RNDN);
  mpfr_div_2si(scaled.v, scaled.v, 45, MPFR_RNDN);
  return mpfr_get_d(scaled.v, MPFR_RNDN);
}

// The rest value - high, rounded to double.
double rest(mpfr_srcptr value, double high) {
  Number r;
  // The subtraction is done in 300 bits, before rounding to double; in doubles the rest would be
  // lost.
  mpfr_sub_d(r.v, value, high, MPFR_RNDN);
  return mpfr_get_d(r.v, MPFR_RNDN);
}

// Hexadecimal floats give each double exactly, with no decimal rounding.
void print_pair(double high, double low) { std::printf("    {%a, %a},\n", high, low); }

// floor(value * 2^scale) as a 128-bit constant.
void print_wide(const char* name, mpfr_srcptr value, int scale) {
  // The scaled value must lie in [0, 2^128) so that each half fits 64 bits. Hence log2(e), about
  // 1.44, is scaled by 2^127, but ln2, about 0.69, by 2^128.
  Number scaled;
  mpfr_mul_2si(scaled.v, value, scale, MPFR_RNDN);
  mpfr_floor(scaled.v, scaled.v);
  Number high, low;
  mpfr_div_2ui(high.v, scaled.v, 64, MPFR_RNDN);
  mpfr_floor(high.v, high.v);
  mpfr_mul_2ui(low.v, high.v, 64, MPFR_RNDN);
  mpfr_sub(low.v, scaled.v, low.v, MPFR_RNDN);
  std::printf("%s uint128{0x%016llxu} << 64 | 0x%016llxu\n", name, static_cast<unsigned long long>(mpfr_get_ui(high.v, MPFR_RNDN)),
              static_cast<unsigned long long>(mpfr_get_ui(low.v, MPFR_RNDN)));
}

}  // namespace

int main() {
  Number ln2, pi, x, y;
  mpfr_const_log2(ln2.v, MPFR_RNDN);
  mpfr_const_pi(pi.v, MPFR_RNDN);

  std::printf("exp: 2^(j/128)\n");
  for (int j = 0; j < 128; ++j) {
    mpfr_set_si(x.v, j, MPFR_RNDN);
    mpfr_div_ui(x.v, x.v, 128, MPFR_RNDN);
    mpfr_exp2(y.v, x.v, MPFR_RNDN);
    const double high = mpfr_get_d(y.v, MPFR_RNDN);
    print_pair(high, rest(y.v, high));
  }

  std::printf("ln: invc, -ln(invc) on the grid of 2^-45 and its rest\n");
  // Interval i: the doubles whose pattern less offset has i in bits 45..51 (see real_ln.cpp).
  constexpr std::uint64_t offset = 0x3FE6700000000000;
  // The 128 steps of 2^45 span one whole power of two, from about 0.7012 to 1.4023. The offset
  // puts 1 inside an interval, not on an edge: i = 76 covers 1 - 2^-9 to 1 + 2^-8.
  for (int i = 0; i < 128; ++i) {
    const std::uint64_t low_pattern = offset + (static_cast<std::uint64_t>(i) << 45);
    const std::uint64_t high_pattern = low_pattern + (std::uint64_t{1} << 45);
    double low_end, high_end;
    __builtin_memcpy(&low_end, &low_pattern, 8);
    __builtin_memcpy(&high_end, &high_pattern, 8);
    // 1/centre to 13 significant bits; 1 itself for the interval around 1.
    Number centre(wide), inverse(13);
    mpfr_set_d(centre.v, low_end, MPFR_RNDN);
    mpfr_add_d(centre.v, centre.v, high_end, MPFR_RNDN);
    mpfr_div_2ui(centre.v, centre.v, 1, MPFR_RNDN);
    // The quotient is rounded straight to the 13 bits of its destination, so the conversion to
    // double below is exact.
    mpfr_ui_div(inverse.v, 1, centre.v, MPFR_RNDN);
    double invc = mpfr_get_d(inverse.v, MPFR_RNDN);
    // With a factor of 1 the logarithm and its rest are both zero, so arguments near 1 get no
    // table constant that would have to cancel.
    if (low_end <= 1 && 1 < high_end) invc = 1;
    Number log_value;
    // The logarithm is taken of invc as rounded, not of the centre, so the entry matches the
    // factor actually printed.
    mpfr_set_d(x.v, invc, MPFR_RNDN);
    mpfr_log(log_value.v, x.v, MPFR_RNDN);
    mpfr_neg(log_value.v, log_value.v, MPFR_RNDN);
    const double high = on_grid_45(log_value.v);
    std::printf("    {%a, %a, %a},  // [%.6f, %.6f)\n", invc, high, rest(log_value.v, high), low_end, high_end);
  }
  {
    const double high = on_grid_45(ln2.v);
    std::printf("ln2 on the grid of 2^-45: %a, rest %a\n", high, rest(ln2.v, high));
  }

  std::printf("atan: atan(i/64), pi/2 - atan(i/64)\n");
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i <= 64; ++i) {
      mpfr_set_si(x.v, i, MPFR_RNDN);
      mpfr_div_ui(x.v, x.v, 64, MPFR_RNDN);
      mpfr_atan(y.v, x.v, MPFR_RNDN);
      if (pass == 1) {
        Number half_pi;
        mpfr_div_2ui(half_pi.v, pi.v, 1, MPFR_RNDN);
        // Subtracted at full precision before the split, so the pair belongs to the difference
        // itself. At i = 64 both passes give pi/4.
        mpfr_sub(y.v, half_pi.v, y.v, MPFR_RNDN);
      }
      const double high = mpfr_get_d(y.v, MPFR_RNDN);
      print_pair(high, rest(y.v, high));
    }
  }

  std::printf("exp: ln2/128 to 38 bits and its rest\n");
  {
    // A high part of 38 bits leaves 15 of a double's 53 free, so its product with an integer up to
    // 2^15 is exact. x keeps the full quotient, from which the rest is taken.
    Number part(38);
    mpfr_div_ui(x.v, ln2.v, 128, MPFR_RNDN);
    mpfr_set(part.v, x.v, MPFR_RNDN);
    const double high = mpfr_get_d(part.v, MPFR_RNDN);
    std::printf("  %a, %a\n", high, rest(x.v, high));
    mpfr_ui_div(y.v, 128, ln2.v, MPFR_RNDN);
    std::printf("  128/ln2 rounded: %a\n", mpfr_get_d(y.v, MPFR_RNDN));
  }

  std::printf("integer paths\n");
  mpfr_ui_div(x.v, 1, ln2.v, MPFR_RNDN);
  print_wide("log2(e) * 2^127:", x.v, 127);
  print_wide("ln2 * 2^128:", ln2.v, 128);
  for (int i = 0; i <= 8; ++i) {
    mpfr_set_si(x.v, i, MPFR_RNDN);
    mpfr_div_ui(x.v, x.v, 8, MPFR_RNDN);
    mpfr_atan(y.v, x.v, MPFR_RNDN);
    char name[32];
    std::snprintf(name, sizeof name, "atan(%d/8) * 2^127:", i);
    print_wide(name, y.v, 127);
  }
}
