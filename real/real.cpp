#include "real/real.h"

namespace real {

std::int32_t Real::round_to_int() const {
  if (is_zero()) return 0;
  const Fields f = fields();
  // |x| >= 2^32 cannot fit; below that the significand is shifted right by at least 8.
  if (f.exponent >= 32 - fraction_bits) runtime_error(integer_overflow);
  const int shift = -f.exponent;
  if (shift > significand_bits) return 0;  // |x| < 1/2
  const std::uint64_t magnitude = (f.significand + (std::uint64_t{1} << (shift - 1))) >> shift;  // halves away
  const std::uint64_t limit = f.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (magnitude > limit) runtime_error(integer_overflow);
  return f.negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude)) : static_cast<std::int32_t>(magnitude);
}

}  // namespace real
