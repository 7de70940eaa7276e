#pragma once
// A function of the user's own (--function), compiled once (compile.h) into a flat postfix
// program: each instruction is one operation of the text, in the order written, on a small fixed
// stack, so the run costs no allocation, no tree and no virtual call. Over Real for the methods
// (every operation rounded as the programs round it, a failure their runtime error) and over
// double for the pictures.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "real/real.h"

namespace expression {

using real::Real;

enum class Op : std::uint8_t {
  push_constant,
  push_variable,
  // The two values on top, the right one last.
  add,
  subtract,
  multiply,
  divide,
  // The top and the instruction's constant or variable as the right operand: a push and its
  // operation in one step.
  add_constant,
  subtract_constant,
  multiply_constant,
  divide_constant,
  add_variable,
  subtract_variable,
  multiply_variable,
  divide_variable,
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

// The program over `variables` (their values in the order the program's variables are named).
// A failing Real operation stops through its runtime error; over double it gives what the
// hardware gives (an infinity, a NaN).
template <class Number>
Number evaluate(std::span<const Instruction> code, const Number* variables);

extern template Real evaluate<Real>(std::span<const Instruction>, const Real*);
extern template double evaluate<double>(std::span<const Instruction>, const double*);

// A compiled function with its text; the empty one (none given) stands for the program's own.
class Function {
 public:
  Function() = default;
  Function(std::string text, std::vector<Instruction> code) : text_(std::move(text)), code_(std::move(code)) {}

  bool given() const { return !code_.empty(); }
  const std::string& text() const { return text_; }  // as typed
  std::span<const Instruction> code() const { return code_; }

  // x, or x and y, as the program's variables are named.
  Real operator()(Real x) const { return evaluate(code(), &x); }
  Real operator()(Real x, Real y) const {
    const Real values[] = {x, y};
    return evaluate(code(), values);
  }
  double operator()(double x) const { return evaluate(code(), &x); }
  double operator()(double x, double y) const {
    const double values[] = {x, y};
    return evaluate(code(), values);
  }

 private:
  std::string text_;
  std::vector<Instruction> code_;
};

}  // namespace expression
