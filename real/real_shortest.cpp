#include "real/real_shortest.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "real/big_integer.h"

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

// digits * 10^exponent (digits without trailing zeros) in the form the header gives.
std::string layout(std::string digits, int exponent) {
  const int length = static_cast<int>(digits.size());
  const int leading = exponent + length - 1;  // the power of ten of the first digit
  if (leading < lowest_positional || leading > highest_positional) {
    if (length > 1) digits.insert(1, 1, '.');
    return digits + "e" + std::to_string(leading);
  }
  if (exponent >= 0) return digits.append(static_cast<std::size_t>(exponent), '0');
  if (leading >= 0) return digits.insert(static_cast<std::size_t>(leading + 1), 1, '.');
  return "0." + std::string(static_cast<std::size_t>(-leading - 1), '0') + digits;
}

}  // namespace

std::string shortest_decimal(Real x) {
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
  Candidate shortest = *candidate(fewest);
  return (x.is_negative() ? "-" : "") + layout(std::move(shortest.digits), shortest.exponent);
}

}  // namespace real
