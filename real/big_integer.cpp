/*
 * Does schoolbook arithmetic in place on base 2^32 limbs: multiplication carries upward from the
 * lowest limb, division brings its remainder down from the top, and powers are applied as
 * single-limb factors. Operations that change the value end trimmed, with zeros past the size;
 * bit_length, low_bits and a growing set_size rely on that. Callers keep results within 512 bits.
 * to_decimal divides a copy, so the number itself stays intact.
 */
#include "real/big_integer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>

namespace real {

namespace {

constexpr std::uint64_t limb_base = std::uint64_t{1} << BigInteger::limb_bits;

// The largest power of base that fits a limb, with the exponent it takes (at most `limit`).
struct PowerStep {
  std::uint32_t factor;
  int exponent;
};

// The loop test divides before the factor is multiplied, so it cannot overflow: base 5 with limit
// 167 stops at 5^13 = 1220703125, as 5^14 needs 33 bits. The base must not be 0.
constexpr PowerStep power_step(std::uint32_t base, int limit) {
  PowerStep step{1, 0};
  while (step.exponent < limit && step.factor <= std::numeric_limits<std::uint32_t>::max() / base) {
    step.factor *= base;
    ++step.exponent;
  }
  return step;
}

}  // namespace

inline std::uint32_t& BigInteger::limb(int index) {
  assert(0 <= index && index < size_);
  return limbs_[index];
}

inline std::uint32_t BigInteger::limb(int index) const {
  assert(0 <= index && index < size_);
  return limbs_[index];
}

inline void BigInteger::set_size(int size) {
  assert(0 <= size && size <= capacity);
  assert(std::all_of(limbs_.begin() + std::min(size, size_), limbs_.begin() + size_,
                     [](std::uint32_t dropped) { return dropped == 0; }));
  size_ = size;
}

BigInteger::BigInteger(std::uint64_t value) {
  set_size(2);
  limb(0) = static_cast<std::uint32_t>(value);
  limb(1) = static_cast<std::uint32_t>(value >> limb_bits);
  trim();
}

void BigInteger::trim() {
  while (size_ > 0 && limb(size_ - 1) == 0) set_size(size_ - 1);
}

int BigInteger::bit_length() const {
  if (size_ == 0) return 0;
  return (size_ - 1) * limb_bits + std::bit_width(limb(size_ - 1));
}

// The two lowest limbs, also when not in use: those are zero.
static_assert(BigInteger::capacity >= 2);
std::uint64_t BigInteger::low_bits() const { return (std::uint64_t{limbs_[1]} << limb_bits) | limbs_[0]; }

void BigInteger::multiply_add(std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < size_; ++i) {
    // At most (2^32 - 1)^2 + 2^32 - 1, which is below 2^64, so the next carry fits a limb too.
    const std::uint64_t product = std::uint64_t{limb(i)} * factor + carry;
    limb(i) = static_cast<std::uint32_t>(product);
    carry = product >> limb_bits;
  }
  // For zero the loop does not run, and the addend becomes the first limb.
  if (carry != 0) {
    set_size(size_ + 1);
    limb(size_ - 1) = static_cast<std::uint32_t>(carry);
  }
  trim();  // a factor of 0
}

void BigInteger::multiply_by_power(std::uint32_t base, int exponent) {
  while (exponent > 0) {
    const PowerStep step = power_step(base, exponent);
    multiply_add(step.factor);
    exponent -= step.exponent;
  }
}

std::uint32_t BigInteger::divide(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = size_ - 1; i >= 0; --i) {
    // The remainder is below the divisor, so the quotient digit fits one limb.
    const std::uint64_t current = remainder * limb_base + limb(i);
    limb(i) = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(remainder);
}

void BigInteger::divide_by_power(std::uint32_t base, int exponent) {
  while (exponent > 0 && size_ > 0) {
    const PowerStep step = power_step(base, exponent);
    divide(step.factor);
    exponent -= step.exponent;
  }
}

void BigInteger::shift_left(int bits) {
  if (size_ == 0 || bits == 0) return;
  const int limbs = bits / limb_bits;
  const int rest = bits % limb_bits;
  assert(bit_length() + bits <= capacity * limb_bits);
  const int old_size = size_;
  // The extra limb takes bits pushed over the top; at full capacity there is none, and the bits
  // fit by the assert above.
  set_size(std::min(capacity, size_ + limbs + 1));
  // From the top down, since each limb is made from itself or lower ones, which must still be
  // unshifted.
  for (int i = size_ - 1; i >= 0; --i) {
    const int source = i - limbs;
    const std::uint64_t high = source >= 0 && source < old_size ? limb(source) : 0;
    const std::uint64_t low = source >= 1 && source - 1 < old_size ? limb(source - 1) : 0;
    limb(i) = static_cast<std::uint32_t>(((high << limb_bits | low) << rest) >> limb_bits);
  }
  trim();
}

void BigInteger::shift_right(int bits) {
  const int limbs = bits / limb_bits;
  const int rest = bits % limb_bits;
  if (limbs >= size_) {
    limbs_.fill(0);
    set_size(0);
    return;
  }
  // From the bottom up: the sources lie at i or above and are not yet overwritten.
  for (int i = 0; i < size_; ++i) {
    const int source = i + limbs;
    const std::uint64_t low = source < size_ ? limb(source) : 0;
    const std::uint64_t high = source + 1 < size_ ? limb(source + 1) : 0;
    limb(i) = static_cast<std::uint32_t>((high << limb_bits | low) >> rest);
  }
  set_size(size_ - limbs);  // the limbs dropped were shifted to zero
  trim();
}

std::string BigInteger::to_decimal() const {
  constexpr std::uint32_t chunk = 1'000'000'000;  // nine digits at a time
  constexpr int chunk_digits = 9;
  if (size_ == 0) return "0";
  BigInteger rest = *this;
  std::array<char, capacity * limb_bits / 3 + chunk_digits> reversed{};  // 10^k > 2^(3k)
  int count = 0;
  while (!rest.is_zero()) {
    std::uint32_t part = rest.divide(chunk);
    // Each chunk writes all nine digits, as inner zeros count: 1000000000 gives nine zeros, then 1
    // and eight zeros that the next loop strips.
    for (int i = 0; i < chunk_digits; ++i, part /= 10) reversed[count++] = static_cast<char>('0' + part % 10);
  }
  while (count > 1 && reversed[count - 1] == '0') --count;
  // Skips the unused tail of the array, so the digit stored last comes first.
  return std::string(reversed.rbegin() + (reversed.size() - count), reversed.rend());
}

int BigInteger::scale_to_decimal(int binary_exponent) {
  if (binary_exponent >= 0) {
    shift_left(binary_exponent);
    return 0;
  }
  // For example, 1 * 2^-3 becomes 125 * 10^-3.
  multiply_by_power(5, -binary_exponent);
  return binary_exponent;
}

}  // namespace real
