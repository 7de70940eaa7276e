#pragma once
// A fixed-capacity unsigned integer for the exact decimal conversions of real_text.cpp and
// real_shortest.cpp.
// 512 bits hold every value they form: a 64-digit mantissa times 10^63, a mantissa times 2^460
// before a division by up to 10^126, and 2^40 * 5^167 (the digits of the smallest Real).
// No allocation: the conversions run on every number read and written.

#include <array>
#include <cstdint>
#include <string>

namespace real {

class BigInteger {
 public:
  static constexpr int limb_bits = 32;
  static constexpr int capacity = 16;  // limbs

  constexpr BigInteger() = default;
  explicit BigInteger(std::uint64_t value);

  bool is_zero() const { return size_ == 0; }
  // Position of the highest set bit plus one; 0 for zero.
  int bit_length() const;
  // The low 64 bits.
  std::uint64_t low_bits() const;

  // *this = *this * factor + addend.
  void multiply_add(std::uint32_t factor, std::uint32_t addend = 0);
  // *this = *this * base^exponent.
  void multiply_by_power(std::uint32_t base, int exponent);
  // *this = floor(*this / divisor) (divisor != 0); returns the remainder.
  std::uint32_t divide(std::uint32_t divisor);
  // *this = floor(*this / base^exponent): floors taken in steps give the floor of the whole.
  void divide_by_power(std::uint32_t base, int exponent);
  void shift_left(int bits);
  void shift_right(int bits);
  // *this = *this * 2^binary_exponent written as *this' * 10^result, exactly: a binary fraction
  // has a finite decimal expansion (m / 2^n = m * 5^n / 10^n). Returns the power of ten (0 for a
  // whole number, else binary_exponent).
  int scale_to_decimal(int binary_exponent);

  // Decimal digits, no leading zeros ("0" for zero).
  std::string to_decimal() const;

 private:
  void trim();

  // Every limb and every change of the size go through these: AddressSanitizer cannot see an
  // index past the limbs in use, or past the array into the object. Asserts: checked in the
  // debug and fuzz builds, nothing in the release build.
  std::uint32_t& limb(int index);
  std::uint32_t limb(int index) const;
  // The limbs dropped by a smaller size must be zero: those past the size always are.
  void set_size(int size);

  std::array<std::uint32_t, capacity> limbs_{};  // least significant first
  int size_ = 0;                                 // limbs in use; the top one is nonzero
};

}  // namespace real
