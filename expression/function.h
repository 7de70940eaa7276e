#pragma once
// A function of the user's own (--function), compiled once (compile.h) into a flat postfix
// program (program.h) and run by evaluate.h: no allocation, no tree and no virtual call per
// evaluation. Over Real for the methods (every operation rounded as the programs round it, a
// failure their runtime error) and over double for the pictures.

#include <span>
#include <string>
#include <vector>

#include "expression/evaluate.h"
#include "expression/program.h"
#include "real/real.h"

namespace expression {

// A compiled function with its text; the empty one (none given) stands for the program's own.
// Its code is a program of compile.h, which ends with a stop.
class Function {
 public:
  Function() = default;
  Function(std::string text, std::vector<Instruction> code) : text_(std::move(text)), code_(std::move(code)) {}

  bool given() const { return !code_.empty(); }
  const std::string& text() const { return text_; }  // as typed
  std::span<const Instruction> code() const { return code_; }  // with its stop

  // x, or x and y, as the program's variables are named.
  Real operator()(Real x) const { return evaluate(code_.data(), &x); }
  Real operator()(Real x, Real y) const {
    const Real values[] = {x, y};
    return evaluate(code_.data(), values);
  }
  double operator()(double x) const { return evaluate(code_.data(), &x); }
  double operator()(double x, double y) const {
    const double values[] = {x, y};
    return evaluate(code_.data(), values);
  }

 private:
  std::string text_;
  std::vector<Instruction> code_;
};

}  // namespace expression
