#pragma once
// The compiled form of a function of the user's own: a flat postfix program, each instruction
// one operation of the text in the order written, on a small fixed stack, ending with a stop.

#include <cstdint>

#include "real/real.h"

namespace expression {

using real::Real;

// The value on top of the stack is "top"; an instruction's constant or variable is "c" or "v".
enum class Op : std::uint8_t {
  push_constant,
  push_variable,
  // The value below the top and the top: below op top.
  add,
  subtract,
  multiply,
  divide,
  // top op c and top op v: a push and its operation in one step.
  add_constant,
  subtract_constant,
  multiply_constant,
  divide_constant,
  add_variable,
  subtract_variable,
  multiply_variable,
  divide_variable,
  // c op top and v op top: the left operand a lone number or variable, the right one computed.
  constant_add,
  constant_subtract,
  constant_multiply,
  constant_divide,
  variable_add,
  variable_subtract,
  variable_multiply,
  variable_divide,
  // The top alone.
  negate,
  power,  // by the instruction's exponent, never 1
  abs,
  sqrt,
  exp,
  ln,
  sin,
  cos,
  tan,
  atan,
  stop,  // the end of every program
};

struct Instruction {
  Op op;
  std::uint8_t variable = 0;   // of push_variable and the *_variable forms
  std::int16_t exponent = 0;   // of power
  Real constant = {};          // of push_constant and the *_constant forms
};

// What a program never outgrows: the compiler refuses a text that would.
inline constexpr int stack_size = 32;
inline constexpr int most_variables = 2;
inline constexpr int largest_exponent = 1000;

// The Real nearest to pi: 0xC90FDAA221 * 2^-38 (the next bits, 0.409 of a unit, round down).
inline constexpr Real pi = Real::from_fields(false, -38, 0xC90FDAA221);

}  // namespace expression
