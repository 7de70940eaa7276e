// The language of --function: what a text computes (each operator one Real operation, in the
// order written), the numbers and names it reads, how a run of it fails, the compact form it
// is compiled into, and the texts it refuses, with what is wrong and where in both languages.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/message_language.h"
#include "expression/compile.h"
#include "expression/function.h"
#include "expression/function_option.h"
#include "real/real.h"
#include "real/real_cos.h"
#include "real/real_functions.h"
#include "real/real_text.h"
#include "real/runtime_error.h"

namespace {

using expression::Op;
using real::Real;

// Runs formula texts through expression::compile and checks what comes out: values, compared bit
// for bit with the same operations written in C++, error codes of failing runs, the instruction
// list, and the descriptions of refused texts in two languages. Tables of cases feed most of the
// tests, and compiled() turns a text into a callable function after checking that no error came
// with it. Variables bind by position, so the list of names given at compile time decides which
// argument a name reads. The last tests start from command-line options instead and check the
// report written for the user.
constexpr std::string_view x_only[] = {"x"};
// The default for compiled(): x reads the first argument and y the second. The refused texts are
// compiled over x_only instead, which makes y an error there.
constexpr std::string_view x_and_y[] = {"x", "y"};

// The parse result is dereferenced unchecked, so pass only texts that parse_real accepts.
Real r(const char* text) { return *real::parse_real(text); }

// An unexpected refusal is recorded as a failure but does not stop the test: the function is still
// returned and the caller goes on with it.
expression::Function compiled(std::string_view text, expression::Variables variables = x_and_y) {
  expression::Compiled result = expression::compile(text, variables);
  // The streamed message is evaluated only when the expectation fails, that is, when there is an
  // error to dereference and describe.
  EXPECT_FALSE(result.error.has_value()) << text << ": "
                                         << expression::describe(*result.error, rt::Language::english, "test");
  return std::move(result.function);
}

// The code of a runtime error, or 0 when `run` gives a value.
int code_of(const std::function<void()>& run) {
  // Only real::RuntimeError is turned into a code. Any other exception leaves the helper and fails
  // the test, so it cannot pass for an expected error.
  try {
    run();
  } catch (const real::RuntimeError& error) {
    return error.code;
  }
  // The tables use the same 0 for rows that must give a value.
  return 0;
}

// Each text against the same operations written out in C++, at points where a different order
// or grouping rounds differently.
struct ValueCase {
  const char* text;
  // Takes both variables even where the text uses one or none, so that one loop can call all the
  // rows alike.
  std::function<Real(Real, Real)> expected;
};

// The dividend for negative powers: x^-2 is one division of 1 by x*x. Multiplying 1/x by itself
// could round differently and fail the comparison of bits.
const Real one(1);

// The parentheses in the lambdas spell out the expected grouping, even where C++ would group the
// same way. Powers group from the right and the exponent is worked out first: x^2^2 has the
// exponent 4 and so three multiplications, and 2^3^2 is 2^9 = 512, where grouping from the left
// would give 8^2 = 64. When adding a row, keep the lambda's operations in the exact order the text
// should run them, since a sum that is merely equal in algebra may differ in its last bit.
const ValueCase value_cases[] = {
    {"x+y+x", [](Real x, Real y) { return (x + y) + x; }},
    {"x+(y+x)", [](Real x, Real y) { return x + (y + x); }},
    {"x-y-x", [](Real x, Real y) { return (x - y) - x; }},
    {"x*y*x*0.1", [](Real x, Real y) { return ((x * y) * x) * r("0.1"); }},
    {"x/y/x", [](Real x, Real y) { return (x / y) / x; }},
    {"x/(y/x)", [](Real x, Real y) { return x / (y / x); }},
    {"x+y*x", [](Real x, Real y) { return x + y * x; }},
    {"x-y/x+y", [](Real x, Real y) { return (x - y / x) + y; }},
    {"(x+y)*x", [](Real x, Real y) { return (x + y) * x; }},
    {"0.1*x+y", [](Real x, Real y) { return r("0.1") * x + y; }},
    {"y-0.1", [](Real, Real y) { return y - r("0.1"); }},
    {"0.1-y", [](Real, Real y) { return r("0.1") - y; }},
    {"0.3/x", [](Real x, Real) { return r("0.3") / x; }},
    {"y/(x*x)", [](Real x, Real y) { return y / (x * x); }},
    {"(x+y)/(x-y)", [](Real x, Real y) { return (x + y) / (x - y); }},
    // ^ is written out as multiplications, left to right; it binds tighter than unary minus.
    {"x^3", [](Real x, Real) { return (x * x) * x; }},
    {"x^4", [](Real x, Real) { return ((x * x) * x) * x; }},
    {"x^7", [](Real x, Real) { return (((((x * x) * x) * x) * x) * x) * x; }},
    {"x^2^2", [](Real x, Real) { return ((x * x) * x) * x; }},
    {"x^-2", [](Real x, Real) { return one / (x * x); }},
    {"x^-1", [](Real x, Real) { return one / x; }},
    {"x^-6", [](Real x, Real) { return one / (((((x * x) * x) * x) * x) * x); }},
    {"x^0", [](Real, Real) { return one; }},
    {"x^1", [](Real x, Real) { return x; }},
    {"2^3^2", [](Real, Real) { return Real(512); }},
    {"(x+y)^3", [](Real x, Real y) { return ((x + y) * (x + y)) * (x + y); }},
    {"(x-y)^-3", [](Real x, Real y) { return one / (((x - y) * (x - y)) * (x - y)); }},
    {"0.1^2", [](Real, Real) { return r("0.1") * r("0.1"); }},
    {"-x^2", [](Real x, Real) { return -(x * x); }},
    {"(-x)^2", [](Real x, Real) { return (-x) * (-x); }},
    {"-x*y", [](Real x, Real y) { return (-x) * y; }},
    {"x*-y", [](Real x, Real y) { return x * (-y); }},
    {"x--y", [](Real x, Real y) { return x - (-y); }},
    {"- -x", [](Real x, Real) { return x; }},
    {"-(x+y)", [](Real x, Real y) { return -(x + y); }},
    {"-0.1*x", [](Real x, Real) { return (-r("0.1")) * x; }},
    // Numbers as typed, blanks anywhere between tokens.
    {"1e3*x+.5-5.+1E+2+2.5e-3", [](Real x, Real) { return (((Real(1000) * x + r(".5")) - Real(5)) + Real(100)) + r("2.5e-3"); }},
    {" \tx\t*  y ", [](Real x, Real y) { return x * y; }},
    {"pi*x", [](Real x, Real) { return expression::pi * x; }},
    {"abs(x-y)", [](Real x, Real y) { return abs(x - y); }},
    {"cos(x)*cos(y)", [](Real x, Real y) { return real::cos(x) * real::cos(y); }},
    {"sqrt(x*x)", [](Real x, Real) { return real::sqrt(x * x); }},
    {"exp(-y)", [](Real, Real y) { return real::exp(-y); }},
    {"ln(abs(x))", [](Real x, Real) { return real::ln(abs(x)); }},
    {"sin(x)+tan(y)", [](Real x, Real y) { return real::sin(x) + real::tan(y); }},
    {"atan(x/y)", [](Real x, Real y) { return real::atan(x / y); }},
    {"2*sin(x)^2", [](Real x, Real) { return Real(2) * (real::sin(x) * real::sin(x)); }},
    // The programs' own functions, in the order their routines compute.
    {"1/(x+cos(x))", [](Real x, Real) { return one / (x + real::cos(x)); }},
    {"(y*y+x)/(x*x+y*y*y)", [](Real x, Real y) { return (y * y + x) / (x * x + (y * y) * y); }},
    {"x*x*x-7.1*x+6.25", [](Real x, Real) { return ((x * x) * x - Real::ratio(71, 10) * x) + Real::ratio(625, 100); }},
};

// Every text runs at every point, so a new point must suit them all. Neither number may be 0 and
// the two must differ, because rows divide by x, y and x-y. Powers must also stay in range:
// 12345.678^7 is about 4.4e28, well below the limit near 1.7e38. Mostly the values are decimal
// fractions with no exact binary form, which makes a changed order of operations show up in the
// rounding.
const std::pair<const char*, const char*> points[] = {
    {"0.1", "0.3"}, {"0.3333333333", "-1.7"}, {"7.1", "3"}, {"-2.5", "1e-5"}, {"12345.678", "0.7"}, {"-0.001", "-3.3"},
};

TEST(Expression, ComputesEachOperatorInTheOrderWritten) {
  for (const ValueCase& c : value_cases) {
    const expression::Function f = compiled(c.text);
    for (const auto& [x_text, y_text] : points) {
      const Real x = r(x_text), y = r(y_text);
      // Comparing bits makes a difference in the last place fail. A tolerance would hide
      // operations carried out in another order.
      EXPECT_EQ(f(x, y).bits(), c.expected(x, y).bits()) << c.text << " at " << x_text << ", " << y_text;
    }
  }
}

// Over double, for the pictures: the same text with the host's arithmetic.
TEST(Expression, OverDoubleComputesWithTheHostsArithmetic) {
  const expression::Function f = compiled("exp(-x^2)+y/3-ln(x)");
  // Exact equality is meant here too, since the right side repeats the operations in the same
  // order. With x = 0.5 the first term is exp(-0.25): the square comes before the minus, otherwise
  // it would be exp(0.25).
  EXPECT_EQ(f(0.5, 2.0), std::exp(-(0.5 * 0.5)) + 2.0 / 3 - std::log(0.5));
  // With doubles a failing operation does not throw as it does with Real. It follows the
  // floating-point rules, so 1/0 gives infinity and sqrt(-1) gives NaN.
  EXPECT_TRUE(std::isinf(compiled("1/x")(0.0, 0.0)));
  EXPECT_TRUE(std::isnan(compiled("sqrt(x)")(-1.0, 0.0)));
  // A function compiled over one variable is called with one argument, even when its text does not
  // mention the variable.
  EXPECT_EQ(compiled("pi", x_only)(0.0), expression::pi.to_double());
}

TEST(Expression, TheVariablesAreTheProgramsInItsOrder) {
  EXPECT_EQ(compiled("x-y")(Real(3), Real(1)), Real(2));
  constexpr std::string_view y_then_x[] = {"y", "x"};
  // The arguments are the same but the names are swapped: y reads 3 and x reads 1, so x-y is 1-3 =
  // -2.
  EXPECT_EQ(compiled("x-y", y_then_x)(Real(3), Real(1)), Real(-2));
  EXPECT_EQ(compiled("x", x_only)(Real(7)), Real(7));
}

TEST(Expression, ANumberIsTheRealATypedNumberIs) {
  // Covers a point with no digits before or after it, signed and capital exponents, more digits
  // than a double can keep, and sizes close to both ends of the range.
  const char* const numbers[] = {"0.1",   "7.1",      "6.25",   "1e-38", "1.7e38", "3.0000000000005", "0.30000000000000004",
                                 "123.", ".000123", "9e-39", "2.9e-39", "1E+9",   "12345678901234567890", "0.5e1"};
  for (const char* number : numbers) {
    // The text is nothing but a number, so the arguments do not matter and no operation adds its
    // own rounding. Equal bits mean that the compiler reads a literal as parse_real does.
    EXPECT_EQ(compiled(number)(Real(), Real()).bits(), r(number).bits()) << number;
  }
}

TEST(Expression, PiIsTheRealNearestToPi) {
  mpfr_t pi;
  // With as many significand bits as Real has, MPFR rounds π to a value of Real's own precision.
  // At a larger precision the comparison could be with a number that Real cannot hold.
  mpfr_init2(pi, Real::significand_bits);
  mpfr_const_pi(pi, MPFR_RNDN);  // π lies nowhere near a halfway point
  EXPECT_EQ(expression::pi.to_double(), mpfr_get_d(pi, MPFR_RNDN));
  // Releases what mpfr_init2 allocated. The check above is an EXPECT, which does not return on
  // failure, so this line is still reached.
  mpfr_clear(pi);
}

struct FailureCase {
  const char* text;
  // Kept as text and read through r(), so that a value such as 1e-20 is parsed straight into a
  // Real.
  const char* x;
  // The code the run must stop with, or 0 when it must finish with a value.
  int code;
};

TEST(Expression, ARunStopsAtTheFirstOperationThatFails) {
  // Where two operations would fail, the code tells which came first: in x*1e38*1e38+1/0 the
  // product reaches 1e76 and overflows before the division is tried. Overflow depends on
  // intermediate results as well: x^5 at 1e30 already fails at x*x = 1e60, and x^20 at 100 gets to
  // 1e38 after 19 factors and fails at the twentieth. For x^-2 at 1e-15 the square is 1e-30 and
  // its inverse 1e30, both in range, so a value comes back.
  const FailureCase cases[] = {
      {"1/x", "0", real::division_by_zero},
      {"x/(x-x)", "2", real::division_by_zero},
      {"x^-1", "0", real::division_by_zero},
      {"(1/x)^0", "0", real::division_by_zero},  // the base is computed before it is replaced by 1
      {"x*x*x*x*x", "1e30", real::real_overflow},
      {"x^5", "1e30", real::real_overflow},
      {"x^20", "1e2", real::real_overflow},
      {"exp(x)", "100", real::real_overflow},
      {"sqrt(x)", "-1", real::invalid_operation},
      {"sqrt(x-1)", "0.5", real::invalid_operation},
      {"ln(x)", "0", real::invalid_operation},
      {"ln(x)", "-3", real::invalid_operation},
      // In the order written.
      {"1/x+sqrt(-1)", "0", real::division_by_zero},
      {"sqrt(-1)+1/x", "0", real::invalid_operation},
      {"x*1e38*1e38+1/0", "1", real::real_overflow},
      // Nothing fails: a value.
      {"x^0", "0", 0},
      {"sqrt(x)", "0", 0},
      {"x^-2", "1e-15", 0},
      {"x^-2", "1e-20", real::division_by_zero},  // x*x is below the range: 0
      {"x^40", "0.5", 0},
      {"exp(x)", "-1000", 0},  // below the range: 0
  };
  for (const FailureCase& c : cases) {
    const expression::Function f = compiled(c.text);
    // Compiling is done before code_of is entered, so an error thrown there could not be mistaken
    // for the run's own. The value is dropped, as only the code matters here.
    EXPECT_EQ(code_of([&] { f(r(c.x), Real()); }), c.code) << c.text << " at " << c.x;
  }
}

TEST(Expression, BelowTheRangeIsZero) {
  // The first multiplication already gives 1e-60, which is too small and becomes 0, and the
  // remaining ones keep it 0. Falling below the range is not an error, unlike going above it.
  EXPECT_EQ(compiled("x^40")(r("1e-30"), Real()), Real());
  EXPECT_EQ(compiled("exp(x)")(Real(-1000), Real()), Real());
}

// The compact form: one flat program, a lone number or variable joined to its operator, ended
// by a stop; nothing else is made for a text.
TEST(Expression, CompilesToAFlatProgramOfItsOperations) {
  // Holds the operation codes in running order, with the closing stop included.
  struct FormCase {
    const char* text;
    std::vector<Op> ops;
  };
  // The operand's place in the name tells its side: add_variable takes the variable on the right,
  // variable_add on the left. For 1/(x+cos(x)) the program pushes x, takes its cosine, adds x from
  // the left, then divides 1 by the result, never needing a second stack place. Small powers of a
  // lone variable are written out, as in x^2 and x^-3, while x^9 and a power of a compound base
  // become one power operation. x^0 shrinks to a constant, but (x+1)^0 still computes its base,
  // because a base may fail.
  const FormCase cases[] = {
      {"x", {Op::push_variable, Op::stop}},
      {"1/(x+cos(x))", {Op::push_variable, Op::cos, Op::variable_add, Op::constant_divide, Op::stop}},
      {"x*x*x-7.1*x+6.25",
       {Op::push_variable, Op::multiply_variable, Op::multiply_variable, Op::push_constant, Op::multiply_variable,
        Op::subtract, Op::add_constant, Op::stop}},
      {"(y*y+x)/(x*x+y*y*y)",
       {Op::push_variable, Op::multiply_variable, Op::add_variable, Op::push_variable, Op::multiply_variable,
        Op::push_variable, Op::multiply_variable, Op::multiply_variable, Op::add, Op::divide, Op::stop}},
      {"-2", {Op::push_constant, Op::stop}},
      {"-x", {Op::push_variable, Op::negate, Op::stop}},
      {"x^2", {Op::push_variable, Op::multiply_variable, Op::stop}},
      {"x^-3", {Op::push_variable, Op::multiply_variable, Op::multiply_variable, Op::constant_divide, Op::stop}},
      {"x^9", {Op::push_variable, Op::power, Op::stop}},
      {"(x+1)^2", {Op::push_variable, Op::add_constant, Op::power, Op::stop}},
      {"x^0", {Op::push_constant, Op::stop}},
      {"(x+1)^0", {Op::push_variable, Op::add_constant, Op::power, Op::stop}},
      {"2-sin(x)", {Op::push_variable, Op::sin, Op::constant_subtract, Op::stop}},
  };
  for (const FormCase& c : cases) {
    const expression::Function f = compiled(c.text);
    std::vector<Op> ops;
    // Only the operations are compared. A wrong variable or constant inside an instruction would
    // not show here but in the values checked above.
    for (const expression::Instruction& i : f.code()) ops.push_back(i.op);
    EXPECT_EQ(ops, c.ops) << c.text;
  }
}

// A text refused: what is wrong, where, and in which program.
struct RefusedCase {
  // A std::string rather than a literal, since some rows build their text by repetition.
  std::string text;
  const char* english;
  const char* russian;
};

// Writes depth copies of open, then inner, then depth copies of close: nested(2, "(", "x", ")")
// gives ((x)). With an empty close it makes a chain of prefixes, such as --x.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Columns start at 1, and a text that ends too soon is reported one past its end: 1/(x+cos(x) has
// 11 characters, so the missing bracket is at column 12. A chained exponent is judged by its
// computed value but reported where it begins: x^2^10 means 1024, over the limit of 1000, at
// column 3. In the nested rows the column follows from the repeated piece: 32 copies of the five
// characters x*x+( put the refused x at column 161.
const RefusedCase refused_cases[] = {
    {"sinx", "unknown name \"sinx\" at column 1", "неизвестное имя \"sinx\" в столбце 1"},
    {"1/(x+cos(x)", "expected \")\" at column 12", "ожидается \")\" в столбце 12"},
    {"y", "y is not a variable of integral at column 1", "у integral нет переменной y в столбце 1"},
    {"x+2*y", "y is not a variable of integral at column 5", "у integral нет переменной y в столбце 5"},
    {"", "the function is empty", "функция пуста"},
    {" \t ", "the function is empty", "функция пуста"},
    {"x+", "expected a number, a name or \"(\" at column 3", "ожидается число, имя или \"(\" в столбце 3"},
    {"*x", "expected a number, a name or \"(\" at column 1", "ожидается число, имя или \"(\" в столбце 1"},
    {"+x", "expected a number, a name or \"(\" at column 1", "ожидается число, имя или \"(\" в столбце 1"},
    {"x**2", "expected a number, a name or \"(\" at column 3", "ожидается число, имя или \"(\" в столбце 3"},
    {"()", "expected a number, a name or \"(\" at column 2", "ожидается число, имя или \"(\" в столбце 2"},
    {".", "expected a number, a name or \"(\" at column 1", "ожидается число, имя или \"(\" в столбце 1"},
    {"x y", "expected an operator at column 3", "ожидается знак операции в столбце 3"},
    {"2x", "expected an operator at column 2", "ожидается знак операции в столбце 2"},
    {"x(2)", "expected an operator at column 2", "ожидается знак операции в столбце 2"},
    {"1.2.3", "expected an operator at column 4", "ожидается знак операции в столбце 4"},
    {"x)", "\")\" without \"(\" at column 2", "\")\" без \"(\" в столбце 2"},
    {"(x", "expected \")\" at column 3", "ожидается \")\" в столбце 3"},
    {"(x y)", "expected \")\" at column 4", "ожидается \")\" в столбце 4"},
    {"atan(x, 1)", "expected \")\" at column 7", "ожидается \")\" в столбце 7"},
    {"sin x", "expected \"(\" after sin at column 5", "ожидается \"(\" после sin в столбце 5"},
    {"sqrt", "expected \"(\" after sqrt at column 5", "ожидается \"(\" после sqrt в столбце 5"},
    {"x^y", "expected a whole-number exponent at column 3", "ожидается целый показатель степени в столбце 3"},
    {"x^2.5", "expected a whole-number exponent at column 3", "ожидается целый показатель степени в столбце 3"},
    {"x^1e2", "expected a whole-number exponent at column 3", "ожидается целый показатель степени в столбце 3"},
    {"x^(2)", "expected a whole-number exponent at column 3", "ожидается целый показатель степени в столбце 3"},
    {"x^", "expected a whole-number exponent at column 3", "ожидается целый показатель степени в столбце 3"},
    {"x^ -", "expected a whole-number exponent at column 5", "ожидается целый показатель степени в столбце 5"},
    {"x^2^-1", "the exponent is not a whole number at column 3", "показатель степени не целый в столбце 3"},
    {"x^1001", "exponent larger than 1000 in size at column 3", "показатель степени больше 1000 по модулю в столбце 3"},
    {"x^-99999999999999999999", "exponent larger than 1000 in size at column 4",
     "показатель степени больше 1000 по модулю в столбце 4"},
    {"x^2^10", "exponent larger than 1000 in size at column 3", "показатель степени больше 1000 по модулю в столбце 3"},
    {"1e99*x", "number \"1e99\" out of range at column 1", "число \"1e99\" вне диапазона в столбце 1"},
    {"x+1e-64", "number \"1e-64\" out of range at column 3", "число \"1e-64\" вне диапазона в столбце 3"},
    {"x+2e38", "number \"2e38\" out of range at column 3", "число \"2e38\" вне диапазона в столбце 3"},
    {"1" + std::string(64, '0'), "number longer than 64 characters at column 1", "число длиннее 64 знаков в столбце 1"},
    {"x#2", "unexpected character \"#\" at column 2", "недопустимый знак \"#\" в столбце 2"},
    {"x\u00d72", "unexpected character \"\u00d7\" at column 2", "недопустимый знак \"\u00d7\" в столбце 2"},
    {"x+\xff", "unexpected character \"\\xFF\" at column 3", "недопустимый знак \"\\xFF\" в столбце 3"},
    {"x\n+1", "unexpected character \"\\x0A\" at column 2", "недопустимый знак \"\\x0A\" в столбце 2"},
    {"(x#", "unexpected character \"#\" at column 3", "недопустимый знак \"#\" в столбце 3"},
    {"sin#", "unexpected character \"#\" at column 4", "недопустимый знак \"#\" в столбце 4"},
    // A name that may be meant otherwise, with what to write.
    {"log(x)", "unknown name \"log\" at column 1; did you mean ln?", "неизвестное имя \"log\" в столбце 1; может быть, ln?"},
    {"2*lg(x)", "unknown name \"lg\" at column 3; did you mean ln(x)/ln(10)?",
     "неизвестное имя \"lg\" в столбце 3; может быть, ln(x)/ln(10)?"},
    {"arctg(x)", "unknown name \"arctg\" at column 1; did you mean atan?",
     "неизвестное имя \"arctg\" в столбце 1; может быть, atan?"},
    {"tg(x)", "unknown name \"tg\" at column 1; did you mean tan?", "неизвестное имя \"tg\" в столбце 1; может быть, tan?"},
    {"sqr(x)", "unknown name \"sqr\" at column 1; did you mean x^2?", "неизвестное имя \"sqr\" в столбце 1; может быть, x^2?"},
    {"pow(x, 2)", "unknown name \"pow\" at column 1; did you mean ^?", "неизвестное имя \"pow\" в столбце 1; может быть, ^?"},
    {"e^x", "unknown name \"e\" at column 1; did you mean exp(1)?", "неизвестное имя \"e\" в столбце 1; может быть, exp(1)?"},
    {"Sin(x)", "unknown name \"Sin\" at column 1; did you mean sin?", "неизвестное имя \"Sin\" в столбце 1; может быть, sin?"},
    {"2*PI", "unknown name \"PI\" at column 3; did you mean pi?", "неизвестное имя \"PI\" в столбце 3; может быть, pi?"},
    {"X+1", "unknown name \"X\" at column 1; did you mean x?", "неизвестное имя \"X\" в столбце 1; может быть, x?"},
    {"z", "unknown name \"z\" at column 1", "неизвестное имя \"z\" в столбце 1"},
    {"x_1", "unknown name \"x_1\" at column 1", "неизвестное имя \"x_1\" в столбце 1"},
    // Beyond what the parser nests and the evaluator's fixed stack holds.
    {nested(101, "(", "x", ")"), "nested too deeply at column 101", "слишком глубокая вложенность в столбце 101"},
    {nested(101, "-", "x", ""), "nested too deeply at column 101", "слишком глубокая вложенность в столбце 101"},
    {"x^" + nested(101, "-", "2", ""), "nested too deeply at column 103", "слишком глубокая вложенность в столбце 103"},
    {nested(32, "x*x+(", "x", ")"), "nested too deeply at column 161", "слишком глубокая вложенность в столбце 161"},
    {"x^" + nested(101, "1^", "1", ""), "nested too deeply at column 204", "слишком глубокая вложенность в столбце 204"},
};

TEST(Expression, RefusesAWrongTextSayingWhatAndWhereInBothLanguages) {
  for (const RefusedCase& c : refused_cases) {
    // Compiling over x alone separates two errors: y is a known name that this program does not
    // have, while z is not known at all.
    const expression::Compiled result = expression::compile(c.text, x_only);
    // An ASSERT, because the lines below dereference the error. It ends the whole test at the
    // first text that is wrongly accepted.
    ASSERT_TRUE(result.error.has_value()) << c.text;
    // A refused text must not leave a usable function behind.
    EXPECT_FALSE(result.function.given()) << c.text;
    EXPECT_EQ(expression::describe(*result.error, rt::Language::english, "integral"), c.english) << c.text;
    EXPECT_EQ(expression::describe(*result.error, rt::Language::russian, "integral"), c.russian) << c.text;
  }
}

TEST(Expression, TheDeepestTextsAccepted) {
  // These depths are one below those in the refused rows, so the two tables fix each limit from
  // both sides. A change to a limit has to be made in both.
  EXPECT_EQ(compiled(nested(100, "(", "x", ")"))(Real(2), Real()), Real(2));
  // An even number of minus signs cancels out, so the result is x itself.
  EXPECT_EQ(compiled(nested(100, "-", "x", ""))(Real(2), Real()), Real(2));
  // The 100 signs cancel in the exponent as well, leaving x^2 = 4.
  EXPECT_EQ(compiled("x^" + nested(100, "-", "2", ""))(Real(2), Real()), Real(4));
  // The tower of ones has the value 1 whatever stands at its top, so this is x^1 = 2.
  EXPECT_EQ(compiled("x^" + nested(100, "1^", "2", ""))(Real(2), Real()), Real(2));
  // 31 values wait on the stack below the innermost one.
  EXPECT_EQ(compiled(nested(31, "x*x+(", "x", ")"))(Real(1), Real()), Real(32));
  // A lone variable on the left joins its operator and waits nowhere, however deep.
  EXPECT_EQ(compiled(nested(90, "x+(", "x", ")"))(Real(1), Real()), Real(91));
}

// The option as the entry reads it: the last one given counts, and the report names the program.
TEST(FunctionOption, TheLastOneGivenIsCompiledOverTheProgramsVariables) {
  constexpr rt::ProgramInfo integral{"integral", ""};
  constexpr expression::FunctionInfo takes_x{x_only, "1/(x+cos(x))"};
  std::string report;
  // Both spellings count as the same option and an unrelated one may stand between them. The value
  // tells which was used: at 3 the text x+1 would give 4, and 2*x gives 6.
  const std::vector<rt::GivenOption> options = {{"--function", "x+1"}, {"--trace", "t.csv"}, {"-f", "2*x"}};
  const std::optional<expression::Function> given =
      expression::given_function(options, integral, takes_x, rt::Language::english, report);
  // Must come before the dereferences below, which need a value to be present.
  ASSERT_TRUE(given.has_value());
  EXPECT_EQ(given->text(), "2*x");
  EXPECT_EQ((*given)(Real(3)), Real(6));

  const std::optional<expression::Function> none =
      expression::given_function({}, integral, takes_x, rt::Language::english, report);
  // Without the option the result still holds a function, but one that is not given. An empty
  // optional is kept for a refusal, so callers have to tell three outcomes apart.
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->given());

  const std::vector<rt::GivenOption> wrong = {{"-f", "y"}};
  EXPECT_FALSE(expression::given_function(wrong, integral, takes_x, rt::Language::russian, report).has_value());
  // The option was typed as -f, but the report calls it by its long name. The line ends with a
  // line break and starts with the program's name.
  EXPECT_EQ(report, "integral: --function: у integral нет переменной y в столбце 1\n");
}

TEST(FunctionOption, AProgramWithoutAFunctionRefusesItByName) {
  constexpr rt::ProgramInfo linsolve{"linsolve", ""};
  std::string report;
  // The text x is valid in itself, so the refusal comes from the program taking no function and
  // not from the compiler.
  const std::vector<rt::GivenOption> options = {{"--function", "x"}};
  EXPECT_FALSE(
      expression::given_function(options, linsolve, expression::no_function, rt::Language::english, report).has_value());
  EXPECT_EQ(report, "linsolve: --function: linsolve takes no function\n");
  EXPECT_FALSE(
      expression::given_function(options, linsolve, expression::no_function, rt::Language::russian, report).has_value());
  // The string still held the English line when the second call began. Expecting the Russian line
  // alone requires given_function to replace the report rather than add to it.
  EXPECT_EQ(report, "linsolve: --function: linsolve не принимает функцию\n");
}

}  // namespace
