#pragma once
// The runtime error stop: every failure of the programs (a number that cannot be read, a failed
// Real operation) ends up here, is carried to the program entry as an exception and reported there.

#include <cstdint>

namespace real {

enum ErrorCode : int {
  bad_number = 106,        // a typed number that breaks the syntax or is out of range
  division_by_zero = 200,  // Real division by zero
  real_overflow = 205,     // a Real result beyond the largest Real
  integer_overflow = 207,  // rounding a Real to an integer beyond 32 bits
  invalid_operation = 207, // the same code: an argument outside a function's domain (sqrt, ln)
};

struct RuntimeError {
  int code;
  // Offset in the executable image of the instruction after the call that failed:
  // the report writes it as the high and low 16-bit halves, "HHHH:LLLL".
  std::uint32_t location;
};

// Stops the program: throws RuntimeError with the code and the caller's location.
[[noreturn]] void runtime_error(int code);

}  // namespace real
