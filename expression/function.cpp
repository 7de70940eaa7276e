#include "expression/function.h"

#include <cmath>
#include <memory>
#include <type_traits>

#include "real/real_cos.h"
#include "real/real_functions.h"

namespace expression {

namespace {

// The functions by name over either number type: the arithmetic's own over Real, the host's over
// double (only the pictures draw with it).
Real call(Op op, Real v) {
  switch (op) {
    case Op::abs: return abs(v);
    case Op::sqrt: return real::sqrt(v);
    case Op::exp: return real::exp(v);
    case Op::ln: return real::ln(v);
    case Op::sin: return real::sin(v);
    case Op::cos: return real::cos(v);
    case Op::tan: return real::tan(v);
    default: return real::atan(v);
  }
}

double call(Op op, double v) {
  switch (op) {
    case Op::abs: return std::fabs(v);
    case Op::sqrt: return std::sqrt(v);
    case Op::exp: return std::exp(v);
    case Op::ln: return std::log(v);
    case Op::sin: return std::sin(v);
    case Op::cos: return std::cos(v);
    case Op::tan: return std::tan(v);
    default: return std::atan(v);
  }
}

// x^n for n != 1 as written out: (x*x)*x ... left to right, 1 / that for n < 0, 1 for n = 0.
template <class Number>
Number power(Number x, int n) {
  if (n == 0) return Number(1);
  Number result = x;
  for (int k = n < 0 ? -n : n; k > 1; --k) result = result * x;
  return n < 0 ? Number(1) / result : result;
}

}  // namespace

template <class Number>
Number evaluate(std::span<const Instruction> code, const Number* variables) {
  // Left unset: a Real's zero would cost a store per slot on every call.
  union Slot {
    Slot() {}
    Number value;
  };
  Slot stack[stack_size];
  int top = -1;
  const auto push = [&](Number v) { std::construct_at(&stack[++top].value, v); };
  const auto constant = [](const Instruction& i) {
    if constexpr (std::is_same_v<Number, Real>) {
      return i.constant;
    } else {
      return i.constant.to_double();
    }
  };
  // Every program starts with a push, so the top is there for every other instruction.
  const auto at = [&stack](int k) -> Number& { return stack[k].value; };
  for (const Instruction& i : code) {
    switch (i.op) {
      case Op::push_constant: push(constant(i)); break;
      case Op::push_variable: push(variables[i.variable]); break;
      case Op::add: --top, at(top) = at(top) + at(top + 1); break;
      case Op::subtract: --top, at(top) = at(top) - at(top + 1); break;
      case Op::multiply: --top, at(top) = at(top) * at(top + 1); break;
      case Op::divide: --top, at(top) = at(top) / at(top + 1); break;
      case Op::add_constant: at(top) = at(top) + constant(i); break;
      case Op::subtract_constant: at(top) = at(top) - constant(i); break;
      case Op::multiply_constant: at(top) = at(top) * constant(i); break;
      case Op::divide_constant: at(top) = at(top) / constant(i); break;
      case Op::add_variable: at(top) = at(top) + variables[i.variable]; break;
      case Op::subtract_variable: at(top) = at(top) - variables[i.variable]; break;
      case Op::multiply_variable: at(top) = at(top) * variables[i.variable]; break;
      case Op::divide_variable: at(top) = at(top) / variables[i.variable]; break;
      case Op::negate: at(top) = -at(top); break;
      case Op::power: at(top) = power(at(top), i.exponent); break;
      default: at(top) = call(i.op, at(top)); break;
    }
  }
  return stack[0].value;
}

template Real evaluate<Real>(std::span<const Instruction>, const Real*);
template double evaluate<double>(std::span<const Instruction>, const double*);

}  // namespace expression
