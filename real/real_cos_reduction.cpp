// Payne-Hanek reduction: the 40-bit significand times a window of 2/pi, in 64-bit words.
//
// x * 2/pi is formed modulo 4 with 190 fraction bits, with an error below 2^-189. No Real of
// at least 3/4 lies closer to a multiple of pi/2 than |f| = 2^-45.9 in units of pi/2 (the best
// approximations from the continued fraction of 2^e * 2/pi, for each exponent e from -40 to 87,
// bound |m * 2^e * 2/pi - n| for every 40-bit m), so the reduced argument keeps at least 144
// correct leading bits, of which the kernel takes 128.

#include "real/real_cos_reduction.h"

namespace real::cos_detail {
namespace {

constexpr std::array<std::uint64_t, 7> padded_bits = {
    0,  // bits -63 .. 0 of 2/pi, all zero: the window of a small x starts before bit 1
    two_over_pi_bits[0], two_over_pi_bits[1], two_over_pi_bits[2],
    two_over_pi_bits[3], two_over_pi_bits[4], two_over_pi_bits[5],
};

// Bits first .. first + 255 of 2/pi (bit 1 the first after the point), most significant word
// first; -63 <= first <= 128.
std::array<std::uint64_t, 4> window_of_two_over_pi(int first) {
  const auto index = static_cast<unsigned>(first + 63);
  const unsigned word = index / 64;
  const unsigned shift = index % 64;
  std::array<std::uint64_t, 4> window{};
  for (unsigned k = 0; k < 4; ++k) {
    window[k] = shift == 0 ? padded_bits[word + k]
                           : padded_bits[word + k] << shift | padded_bits[word + k + 1] >> (64 - shift);
  }
  return window;
}

int leading_zeros(std::uint64_t word) { return __builtin_clzll(word); }

}  // namespace

Reduction reduce_argument(std::uint64_t significand, int exponent) {
  // window = floor(2^(e + 254) * 2/pi) modulo 2^256, so significand * window modulo 2^256 is
  // x * 2/pi * 2^254 modulo 4 * 2^254, less than 2^40 too small. Its words, most significant first:
  const std::array<std::uint64_t, 4> window = window_of_two_over_pi(exponent - 1);
  const uint128 p3 = uint128{significand} * window[3];
  const uint128 p2 = uint128{significand} * window[2];
  const uint128 p1 = uint128{significand} * window[1];
  const uint128 sum2 = (p3 >> 64) + static_cast<std::uint64_t>(p2);
  const uint128 sum1 = (p2 >> 64) + static_cast<std::uint64_t>(p1) + (sum2 >> 64);
  const std::uint64_t word0 = static_cast<std::uint64_t>(p1 >> 64) + significand * window[0] +
                              static_cast<std::uint64_t>(sum1 >> 64);
  const auto word1 = static_cast<std::uint64_t>(sum1);
  const auto word2 = static_cast<std::uint64_t>(sum2);

  // The two integer bits give the quadrant. When the first fraction bit is set, the nearest
  // multiple of pi/2 is the next one: f is negative and |f| = 1 - (fraction bits).
  Reduction reduction{static_cast<unsigned>(word0 >> 62), false, {}};
  constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 62) - 1;
  std::uint64_t high = word0 & fraction_mask;  // fraction bits 1 .. 62
  uint128 low = uint128{word1} << 64 | word2;  // fraction bits 63 .. 190
  if ((high >> 61) != 0) {
    reduction.quadrant = (reduction.quadrant + 1) % 4;
    reduction.negative = true;
    high = (fraction_mask - high + (low == 0 ? 1 : 0)) & fraction_mask;
    low = uint128{0} - low;
  }

  // The top 128 bits of |f| * 2^190 (a 192-bit field with |f| <= 1/2 starting at bit 189 or
  // below): |f| = top * 2^-(126 + zeros).
  uint128 top;
  int zeros;
  if (high != 0) {
    zeros = leading_zeros(high);
    top = (uint128{high} << 64 | static_cast<std::uint64_t>(low >> 64)) << zeros |
          static_cast<std::uint64_t>(low) >> (64 - zeros);
  } else {
    // |f| < 2^-62: no Real comes this close (see above); kept so that any fraction is right.
    const auto middle = static_cast<std::uint64_t>(low >> 64);
    zeros = middle != 0 ? 64 + leading_zeros(middle) : 128 + leading_zeros(static_cast<std::uint64_t>(low) | 1);
    top = low << (zeros - 64);
  }

  // |f| * pi/2 = top * half_pi * 2^-(253 + zeros), a product whose high half is in [2^126, 2^128).
  uint128 angle = multiply_high(top, half_pi);
  int scale = zeros - 3;
  if ((angle >> 127) == 0) {
    angle <<= 1;
    ++scale;
  }
  reduction.angle = {angle, scale};
  return reduction;
}

}  // namespace real::cos_detail
