#include "expression/evaluate.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>

#include "real/real_cos.h"
#include "real/real_functions.h"

namespace expression {

namespace {

// The functions over either number type: the arithmetic's own over Real, the host's over double
// (only the pictures draw with it).
Real absolute(Real x) { return abs(x); }
Real square_root(Real x) { return real::sqrt(x); }
Real exponential(Real x) { return real::exp(x); }
Real logarithm(Real x) { return real::ln(x); }
Real sine(Real x) { return real::sin(x); }
Real cosine(Real x) { return real::cos(x); }
Real tangent(Real x) { return real::tan(x); }
Real arctangent(Real x) { return real::atan(x); }
double absolute(double x) { return std::fabs(x); }
double square_root(double x) { return std::sqrt(x); }
double exponential(double x) { return std::exp(x); }
double logarithm(double x) { return std::log(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arctangent(double x) { return std::atan(x); }

// x^n for n != 1 as written out: (x*x)*x ... left to right, 1 / that for n < 0, 1 for n = 0.
template <class Number>
Number raised(Number x, int n) {
  if (n == 0) return Number(1);
  Number result = x;
  for (int k = n < 0 ? -n : n; k > 1; --k) result = result * x;
  return n < 0 ? Number(1) / result : result;
}

}  // namespace

// Threaded: each instruction ends with its own jump to the next one's code, through a table in
// the order of Op (labels as values, a GNU extension like the arithmetic's asm), which the
// branch predictor follows far better than the one jump of a switch; the stop at the end of
// every program ends the run without a test of the count. Every operation of the arithmetic is
// inlined (flatten): in so large a function the compiler would otherwise leave the additions
// as calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
template <class Number>
[[gnu::flatten]] Number evaluate(const Instruction* i, const Number* variables) {
  static void* const jump[] = {
      &&push_constant, &&push_variable, &&add, &&subtract, &&multiply, &&divide,
      &&add_constant, &&subtract_constant, &&multiply_constant, &&divide_constant,
      &&add_variable, &&subtract_variable, &&multiply_variable, &&divide_variable,
      &&constant_add, &&constant_subtract, &&constant_multiply, &&constant_divide,
      &&variable_add, &&variable_subtract, &&variable_multiply, &&variable_divide,
      &&negate, &&power, &&abs, &&sqrt, &&exp, &&ln, &&sin, &&cos, &&tan, &&atan, &&stop,
  };
  static_assert(std::size(jump) == static_cast<std::size_t>(Op::stop) + 1);
#define NEXT goto* jump[static_cast<std::size_t>((++i)->op)]

  // The top is held apart, in a register; below it the stack's slots, left unset (a Real's zero
  // would cost a store per slot on every call).
  union Slot {
    Slot() {}
    Number value;
  };
  Slot below[stack_size];
  int depth = 0;  // of the values below the top
  const auto c = [&i] {
    if constexpr (std::is_same_v<Number, Real>) {
      return i->constant;
    } else {
      return i->constant.to_double();
    }
  };
  const auto v = [&i, variables] { return variables[i->variable]; };
  // Every program starts with a push: the first top.
  Number top = i->op == Op::push_constant ? c() : v();
  const auto spill = [&](Number next) {
    std::construct_at(&below[depth++].value, top);
    top = next;
  };
  const auto taken = [&]() -> Number { return below[--depth].value; };
  NEXT;

push_constant: spill(c()); NEXT;
push_variable: spill(v()); NEXT;
add: top = taken() + top; NEXT;
subtract: top = taken() - top; NEXT;
multiply: top = taken() * top; NEXT;
divide: top = taken() / top; NEXT;
add_constant: top = top + c(); NEXT;
subtract_constant: top = top - c(); NEXT;
multiply_constant: top = top * c(); NEXT;
divide_constant: top = top / c(); NEXT;
add_variable: top = top + v(); NEXT;
subtract_variable: top = top - v(); NEXT;
multiply_variable: top = top * v(); NEXT;
divide_variable: top = top / v(); NEXT;
constant_add: top = c() + top; NEXT;
constant_subtract: top = c() - top; NEXT;
constant_multiply: top = c() * top; NEXT;
constant_divide: top = c() / top; NEXT;
variable_add: top = v() + top; NEXT;
variable_subtract: top = v() - top; NEXT;
variable_multiply: top = v() * top; NEXT;
variable_divide: top = v() / top; NEXT;
negate: top = -top; NEXT;
power: top = raised(top, i->exponent); NEXT;
abs: top = absolute(top); NEXT;
sqrt: top = square_root(top); NEXT;
exp: top = exponential(top); NEXT;
ln: top = logarithm(top); NEXT;
sin: top = sine(top); NEXT;
cos: top = cosine(top); NEXT;
tan: top = tangent(top); NEXT;
atan: top = arctangent(top); NEXT;
stop:
  return top;
#undef NEXT
}
#pragma GCC diagnostic pop

template Real evaluate<Real>(const Instruction*, const Real*);
template double evaluate<double>(const Instruction*, const double*);

}  // namespace expression
