#pragma once
// The run of a compiled function's program (program.h), over Real for the methods and over
// double for the pictures.

#include "expression/program.h"
#include "real/real.h"

namespace expression {

// The program from `code` to its stop over `variables` (their values in the order the program's
// variables are named). A failing Real operation stops through its runtime error; over double
// it gives what the hardware gives (an infinity, a NaN).
template <class Number>
Number evaluate(const Instruction* code, const Number* variables);

extern template Real evaluate<Real>(const Instruction*, const Real*);
extern template double evaluate<double>(const Instruction*, const double*);

}  // namespace expression
