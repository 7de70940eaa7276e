#pragma once
// Argument reduction for real::cos: x * 2/pi = n + f with n an integer and |f| <= 1/2, so that
// cos x is +-cos(f * pi/2) or +-sin(f * pi/2) by n mod 4. Exact in effect for every Real.

#include <array>
#include <bit>
#include <cstdint>

#include "real/real_cos_kernel.h"

namespace real::cos_detail {

// The first 384 bits of 2/pi after the binary point, most significant first. The reduction of
// x = m * 2^e (m < 2^40, e <= 87) needs bits 1 .. e + 254: bits 1 .. e - 2 only add multiples
// of 4 to x * 2/pi; 192 bits from e - 1 on give the quadrant and 190 fraction bits, and 64 more
// keep the error of the bits left out below 2^-214.
inline constexpr std::array<std::uint64_t, 6> two_over_pi_bits = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
    0xfe5163abdebbc561, 0xb7246e3a424dd2e0, 0x06492eea09d1921c,
};

// pi/2 * 2^127, rounded down.
inline constexpr uint128 half_pi = uint128{0xc90fdaa22168c234} << 64 | 0xc4c6628b80dc1cd1;

struct Reduction {
  unsigned quadrant;       // n mod 4
  bool negative;           // f < 0
  ReducedArgument angle;   // |f| * pi/2
};

// x = significand * 2^exponent with significand in [2^39, 2^40), 3/4 <= x < 2^127.
Reduction reduce_argument(std::uint64_t significand, int exponent);

// The reduction over double of the functions' fast paths, below 1024 (Cody and Waite):
// |x| = n * pi/2 + r with pi/2 in three parts, the first two short enough that n times them is
// exact; r's error is counted in each function's bound.
struct DoubleReduction {
  double r;
  unsigned quadrant;  // n mod 4
};

[[gnu::always_inline]] inline DoubleReduction reduce_over_double(double ax) {
  constexpr double two_over_pi = 0.63661977236758134308;
  constexpr double pi_part1 = 0x1.921fb544p0;         // pi/2 to 31 bits
  constexpr double pi_part2 = 0x1.0b4611a6p-34;       // the next 32 bits
  constexpr double pi_part3 = 0x1.3198a2e037073p-69;  // the rest, rounded
  constexpr double integer_shift = 0x1.8p52;          // adding it rounds to an integer
  const double shifted = ax * two_over_pi + integer_shift;
  const double n = shifted - integer_shift;
  return {((ax - n * pi_part1) - n * pi_part2) - n * pi_part3,
          static_cast<unsigned>(std::bit_cast<std::uint64_t>(shifted)) & 3};
}

}  // namespace real::cos_detail
