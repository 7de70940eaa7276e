#include "real/real_shortest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "real/big_integer.h"
#include "real/real_internals.h"

namespace real {

namespace {

// Where the positional form gives way to the exponent form: the power of ten of the leading digit.
constexpr int lowest_positional = -5;
constexpr int highest_positional = 15;

// The sign of digits * 10^zeros - bound, all three decimal integers without leading zeros.
int compare(std::string_view digits, std::size_t zeros, std::string_view bound) {
  const std::size_t length = digits.size() + zeros;
  if (length != bound.size()) return length < bound.size() ? -1 : 1;
  if (const int order = digits.compare(bound.substr(0, digits.size())); order != 0) return order;
  return bound.find_first_not_of('0', digits.size()) == std::string_view::npos ? 0 : -1;
}

// 10^j for j = 0 .. 19.
constexpr auto powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t j = 1; j < powers.size(); ++j) powers[j] = powers[j - 1] * 10;
  return powers;
}();

// "00", "01", ... "99": two digits at a time.
constexpr auto digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The number of decimal digits of v > 0: floor(log10 2^bits), or one more.
int digit_count(std::uint64_t v) {
  const int guess = (std::bit_width(v) * 1233) >> 12;  // 1233 / 4096 just above log10 2
  return guess + (v >= powers_of_ten[static_cast<std::size_t>(guess)]);
}

// The digits of v written so that they end at `end`.
void write_digits(char* end, std::uint64_t v) {
  for (; v >= 100; v /= 100) {
    end -= 2;
    std::memcpy(end, &digit_pairs[2 * (v % 100)], 2);
  }
  if (v >= 10) {
    std::memcpy(end - 2, &digit_pairs[2 * v], 2);
  } else {
    end[-1] = static_cast<char>('0' + v);
  }
}

// digits * 10^exponent (digits > 0, without trailing zeros) in the form the header gives,
// written at `out` (the digits straight to their places); returns the end.
char* layout(char* out, std::uint64_t digits, int exponent) {
  const int length = digit_count(digits);
  const int leading = exponent + length - 1;  // the power of ten of the first digit
  if (leading < lowest_positional || leading > highest_positional) {
    // The digits one place on, then the first moved before the point.
    write_digits(out + 1 + length, digits);
    out[0] = out[1];
    out[1] = '.';
    out += length > 1 ? length + 1 : 1;
    *out++ = 'e';
    return std::to_chars(out, out + 4, leading).ptr;  // at most "-39"
  }
  if (exponent >= 0) {
    write_digits(out + length, digits);
    return std::fill_n(out + length, exponent, '0');
  }
  if (leading >= 0) {
    // The digits one place on, then those before the point moved back to make room for it.
    write_digits(out + 1 + length, digits);
    std::copy(out + 1, out + 2 + leading, out);
    out[leading + 1] = '.';
    return out + 1 + length;
  }
  out = std::copy_n("0.", 2, out);
  out = std::fill_n(out, -leading - 1, '0');
  write_digits(out + length, digits);
  return out + length;
}

using u128 = real_internals::uint128;

// 5^q for q = 0 .. 36.
constexpr int most_fives = 36;
constexpr auto powers_of_five = [] {
  std::array<u128, most_fives + 1> powers{};
  powers[0] = 1;
  for (std::size_t q = 1; q < powers.size(); ++q) powers[q] = powers[q - 1] * 5;
  return powers;
}();

// The ends of an interval and x as whole units of 10^j, rounded down.
struct InUnits {
  std::uint64_t top, bottom, x;
  int j;
};

// When a multiple of 10^(j + step) lies in the interval too, units 10^step times larger
// (floor(floor(a / b) / c) = floor(a / bc); the divisor a constant, which is multiplied by).
template <int step>
void more_zeros(InUnits& units) {
  constexpr std::uint64_t power = powers_of_ten[step];
  if (units.top / power > units.bottom / power) {
    units.top /= power;
    units.bottom /= power;
    units.x /= power;
    units.j += step;
  }
}

// The shortest decimal of |x| = m * 2^e (m the significand) in 128-bit integers, every step
// exact; nullopt where it does not apply, |x| beyond about 1e-20 .. 1e17.
//
// The decimals that read back as x are those in [low, high) (see shortest_decimal_by_big_integer
// for why), with low, x and high the integers L, N = 4m, H times 2^(e - 2). Scaled by 10^q, with
// q = 16 - k and 10^k <= 2^(e + 39) <= |x| (k = floor((e + 39) log10 2), exact for these
// exponents), |x| 10^q lies in [10^16, 2e17), and the interval, of width 3 or 4 units in the
// last of 42 bits, holds more than 6000 integers c, so a multiple of 1000 among them: a decimal
// c / 10^q of at most 15 significant digits, while a decimal in the interval with a digit at a
// place finer than 10^-q has at least 18 (its leading digit stands at 10^k or above). So the
// shortest decimals are among the c / 10^q. For
// 0 <= q <= 36, N 5^q < 2^126: the scaled ends, (L, N, H) 5^q 2^(q + e - 2), are exact in 128
// bits as integers, or as integers over 2^s (s < 80), whose ceilings and floors shifts give.
// Among the integers in [lo, hi] the multiples of the largest power 10^j are the decimals of
// fewest digits; of them the one on either side of x (at least one of the two lies in the
// interval, as x does), the nearer, a tie away from zero, is the answer. It has no trailing zero,
// or a multiple of 10^(j + 1) would lie in the interval. Written at `out`; returns the end, or
// nullptr where the path does not apply.
char* shortest_in_128_bits(char* out, const Real::Fields& fields) {
  const int k = ((fields.exponent + 39) * 78913) >> 18;  // floor((e + 39) log10 2), arithmetic shift
  const int q = 16 - k;
  if (q < 0 || q > most_fives) return nullptr;
  const std::uint64_t n = 4 * fields.significand;
  const u128 five = powers_of_five[static_cast<std::size_t>(q)];
  u128 low = (n - (fields.significand == Real::hidden_bit ? 1 : 2)) * five;
  u128 value = n * five;
  u128 high = (n + 2) * five;
  const int t = q + fields.exponent - 2;  // the scaled ends are low, value, high times 2^t
  int s = 0;
  if (t >= 0) {
    low <<= t;
    value <<= t;
    high <<= t;
  } else {
    s = -t;
  }
  if (s >= 100) return nullptr;  // cannot happen for these q; the shifts below need it
  const u128 below_unit = (u128{1} << s) - 1;
  const auto lo = static_cast<std::uint64_t>((low + below_unit) >> s);        // ceil: low is in
  const auto hi = static_cast<std::uint64_t>(((high + below_unit) >> s) - 1);  // high is not
  if (lo == 0 || lo > hi) return nullptr;  // cannot happen either: some integer lies in it

  // Multiples of 10^j in [lo, hi] while floor(hi / 10^j) > floor((lo - 1) / 10^j), which holds
  // for every j up to the largest, 3 at least (more than 6000 integers, above): the largest found
  // bit by bit from there (hi < 10^18, so j < 18).
  InUnits units{hi / 1000, (lo - 1) / 1000, static_cast<std::uint64_t>(value >> s) / 1000, 3};
  more_zeros<8>(units);
  more_zeros<4>(units);
  more_zeros<2>(units);
  more_zeros<1>(units);
  const auto [top, bottom, below, j] = units;
  const std::uint64_t unit = powers_of_ten[static_cast<std::size_t>(j)];
  const bool below_within = below > bottom && below <= top;
  const bool above_within = below + 1 > bottom && below + 1 <= top;
  bool take_above = above_within;
  if (below_within && above_within) {
    // x - below >= above - x, in the units of value: the rest above below against half a unit.
    const u128 whole = static_cast<u128>(unit) << s;
    const u128 rest = value - ((static_cast<u128>(below) * unit) << s);
    take_above = rest >= whole - rest;
  }
  return layout(out, take_above ? below + 1 : below, j - q);
}

}  // namespace

std::string shortest_decimal(Real x) {
  char text[shortest_decimal_room];
  return std::string(text, write_shortest_decimal(text, x));
}

char* write_shortest_decimal(char* out, Real x) {
  if (x.is_zero()) {
    *out = '0';
    return out + 1;
  }
  char* const digits = x.is_negative() ? (*out = '-', out + 1) : out;
  if (char* const end = shortest_in_128_bits(digits, x.fields())) return end;
  const std::string text = shortest_decimal_by_big_integer(x);  // beyond about 1e-20 .. 1e17
  return std::copy(text.begin(), text.end(), out);
}

std::string shortest_decimal_by_big_integer(Real x) {
  if (x.is_zero()) return "0";
  const Real::Fields fields = x.fields();

  // parse_real reads as x every decimal from halfway to the Real below (that tie rounds away from
  // zero, to x) up to, not including, halfway to the Real above; below a power of two the gap is
  // half as wide. The same holds at the ends of the range: the reading rounds first, so the tie
  // below the smallest Real reads as it, and the tie above the largest is beyond the range.
  // In units of 2^(exponent - 2), where the significand is 4m, the ends are integers.
  const std::uint64_t scaled = 4 * fields.significand;
  BigInteger low(scaled - (fields.significand == Real::hidden_bit ? 1 : 2));
  BigInteger value(scaled);
  BigInteger high(scaled + 2);
  // The three as decimal integers times one power of ten.
  const int decimal_exponent = value.scale_to_decimal(fields.exponent - 2);
  low.scale_to_decimal(fields.exponent - 2);
  high.scale_to_decimal(fields.exponent - 2);
  const std::string low_digits = low.to_decimal();
  const std::string digits = value.to_decimal();
  const std::string high_digits = high.to_decimal();

  // The first k digits of x cut off, and one unit more in the last of them: the two k-digit
  // decimals on either side of x, the nearest ones. The fewest digits are the least k for which
  // one of them lies in the interval; a k that has one has one for k + 1 too (between it and x),
  // so a bisection finds it. Some 14-digit decimal always lies in it, the interval being wider
  // than 6e-13 of x; and k = all the digits keeps x itself.
  struct Candidate {
    std::string digits;  // without trailing zeros
    int exponent;
  };
  const auto candidate = [&](std::size_t k) -> std::optional<Candidate> {
    const std::size_t zeros = digits.size() - k;
    const auto within = [&](std::string_view candidate_digits) {
      return compare(candidate_digits, zeros, low_digits) >= 0 && compare(candidate_digits, zeros, high_digits) < 0;
    };
    const std::uint64_t below = std::stoull(digits.substr(0, k));
    std::string below_digits = std::to_string(below);
    std::string above_digits = std::to_string(below + 1);
    const bool below_within = within(below_digits);
    const bool above_within = within(above_digits);
    if (!below_within && !above_within) return std::nullopt;
    // Of both, the nearer: x - below < above - x when 2x < below + above, at the place of the
    // last kept digit; a tie goes to the one farther from zero.
    bool take_above = above_within;
    if (below_within && above_within) {
      BigInteger twice = value;
      twice.multiply_add(2);
      take_above = compare(std::to_string(2 * below + 1), zeros, twice.to_decimal()) <= 0;
    }
    std::string chosen = take_above ? std::move(above_digits) : std::move(below_digits);
    const std::size_t last = chosen.find_last_not_of('0');
    const int exponent = decimal_exponent + static_cast<int>(zeros + chosen.size() - 1 - last);
    chosen.resize(last + 1);
    return Candidate{std::move(chosen), exponent};
  };
  std::size_t fewest = 1;
  std::size_t enough = std::min<std::size_t>(14, digits.size());
  while (fewest < enough) {
    const std::size_t middle = (fewest + enough) / 2;
    if (candidate(middle)) {
      enough = middle;
    } else {
      fewest = middle + 1;
    }
  }
  const Candidate shortest = *candidate(fewest);
  char text[shortest_decimal_room];
  char* const start = x.is_negative() ? (*text = '-', text + 1) : text;
  return std::string(text, layout(start, std::stoull(shortest.digits), shortest.exponent));
}

}  // namespace real
