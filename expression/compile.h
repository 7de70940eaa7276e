#pragma once
// The language of --function, read into a Function (function.h) or refused with what is wrong
// and where:
//
//   sum      = product { ("+" | "-") product }
//   product  = signed { ("*" | "/") signed }
//   signed   = "-" signed | power
//   power    = primary [ "^" exponent ]
//   exponent = "-" exponent | digits [ "^" exponent ]     (a whole number, at most 1000 in size)
//   primary  = number | variable | "pi" | function "(" sum ")" | "(" sum ")"
//   function = "abs" | "sqrt" | "exp" | "ln" | "sin" | "cos" | "tan" | "atan"
//
// A number is read as a typed one (real::parse_real), without its sign; blanks (spaces, tabs)
// may stand between any two tokens. x^n is written out as (x*x)*x ... , x^-n as 1/(x^n), x^0 is 1
// once x has been computed; nothing is folded or reordered, so every operator is one operation in
// the order written.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "expression/function.h"

namespace expression {

// The names of a program's variables, in the order it hands their values.
using Variables = std::span<const std::string_view>;

enum class Fault {
  empty,                // nothing but blanks
  unexpected_character, // `token` the character (a byte that is no UTF-8 as \xNN)
  unknown_name,         // `token` the name, `hint` what may be meant (or empty)
  not_a_variable,       // `token` a variable of another program, such as y in integral
  expected_operand,     // a number, a name or "(" is missing
  expected_operator,    // something follows a complete operand that cannot
  expected_open,        // after the function `token`
  expected_close,
  unmatched_close,
  expected_exponent,    // "^" without a whole number after it
  fractional_exponent,  // an exponent such as 2^-1
  exponent_too_large,   // beyond largest_exponent in size
  number_too_long,      // longer than a typed number may be
  number_out_of_range,  // `token` a number that reading refuses (1e99, 1e-64)
  too_deep,             // nested beyond the evaluator's stack
};

struct Error {
  Fault fault;
  int column;  // from 1, of the character where it is found (one past the end: the end)
  std::string token = {};
  std::string_view hint = {};
};

struct Compiled {
  Function function;            // given() when the text is accepted
  std::optional<Error> error;   // otherwise
};

// `text` over `variables` (at most most_variables of them).
Compiled compile(std::string_view text, Variables variables);

}  // namespace expression
