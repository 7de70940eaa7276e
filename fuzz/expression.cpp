// The language of --function on arbitrary text, against a second reading written plainly: a
// recursive descent that evaluates as it reads, with no compiled form. Both must accept the same
// texts, refuse the others with the same fault at the same column (the stack's depth, which
// only the compiled form knows, aside), and on a text accepted give the same bits, or the same
// first runtime error, at every point. The words of a refusal are made in both languages, and
// the run over double must not trip the sanitizers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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

using expression::Fault;
using real::Real;

// Longer texts add nothing but time.
constexpr std::size_t longest_input = 512;

// A value, or the first runtime error met on the way to it.
struct Value {
  // Meaningful only while code is 0; after an error it is a filler that nothing compares.
  Real value;
  int code = 0;
};

// The left operand's error wins over the right one's, as the compiled program stops at the first
// failure in reading order: (1/0)+ln(0) ends with 200, not 207. Errors travel as values and not as
// exceptions, so that the rest of the text is still read and a later mistake in it is still
// refused.
template <class Operation>
Value apply(Value a, Value b, Operation operation) {
  if (a.code) return a;
  if (b.code) return b;
  try {
    return {operation(a.value, b.value)};
  } catch (const real::RuntimeError& error) {
    return {Real(), error.code};
  }
}

// Thrown from any depth of the reader. The position counts from 0, while the compiler's column
// counts from 1.
struct Refused {
  Fault fault;
  std::size_t at;
};

// One object reads one text once, at one point. Each level of the grammar calls the next tighter
// one: sum, product, signed_power, primary, which comes back to sum inside parentheses. Reading
// leaves at_ just past what was taken.
class Reference {
 public:
  Reference(std::string_view text, expression::Variables names, const Real* values)
      : text_(text), names_(names), values_(values) {}

  Value whole() {
    blanks();
    if (end()) throw Refused{Fault::empty, at_};
    const Value v = sum();
    blanks();
    // Tested before stray, which would report a known character such as ")" as a missing operator.
    if (peek() == ')') throw Refused{Fault::unmatched_close, at_};
    if (!end()) stray(Fault::expected_operator);
    return v;
  }

 private:
  bool end() const { return at_ >= text_.size(); }
  // The text may itself hold a zero byte, so '\0' alone does not prove the end; stray and whole
  // ask end() for that.
  char peek() const { return end() ? '\0' : text_[at_]; }
  void blanks() {
    while (peek() == ' ' || peek() == '\t') ++at_;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  static bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
  // The comma counts as known although no rule takes it: "1,2" is refused for a missing operator,
  // not for an unexpected character.
  bool known(char c) const {
    return digit(c) || letter(c) || c == '.' || std::string_view("+-*/^(),").find(c) != std::string_view::npos;
  }
  // A character outside the language is reported as such, whatever was expected in its place.
  [[noreturn]] void stray(Fault fault) const {
    throw Refused{!end() && !known(peek()) ? Fault::unexpected_character : fault, at_};
  }
  bool take(char c) {
    blanks();
    if (peek() != c) return false;
    ++at_;
    return true;
  }
  // Parentheses, calls, unary minuses and chained exponents share one count: 100 open levels pass,
  // the 101st is refused. A throw leaves the count raised, which does no harm as the reader is
  // then dropped.
  void open_level(std::size_t where) {
    if (++nesting_ > 100) throw Refused{Fault::too_deep, where};
  }

  Value sum() {
    Value v = product();
    // The loop groups to the left, 1-2-3 as (1-2)-3; with rounding, another grouping could change
    // the last bits.
    while (true) {
      if (take('+')) {
        v = apply(v, product(), [](Real a, Real b) { return a + b; });
      } else if (take('-')) {
        v = apply(v, product(), [](Real a, Real b) { return a - b; });
      } else {
        return v;
      }
    }
  }

  Value product() {
    Value v = signed_power();
    while (true) {
      if (take('*')) {
        v = apply(v, signed_power(), [](Real a, Real b) { return a * b; });
      } else if (take('/')) {
        v = apply(v, signed_power(), [](Real a, Real b) { return a / b; });
      } else {
        return v;
      }
    }
  }

  Value signed_power() {
    blanks();
    if (peek() == '-') {
      // Passes the minus's own position and steps over it. The call below reads a whole power, so
      // -x^2 is -(x^2).
      open_level(at_++);
      Value v = signed_power();
      --nesting_;
      v.value = -v.value;
      return v;
    }
    const Value base = primary();
    if (!take('^')) return base;
    const long n = exponent();
    if (n == 1) return base;
    // The base is still evaluated, so its error outlives the zero exponent: (1/0)^0 ends with 200.
    if (n == 0) return base.code ? base : Value{Real(1)};
    Value v = base;
    // For x^-3, k runs over 3 and 2, giving (x*x)*x, and the division comes last. An overflow in
    // the product is therefore met before the division.
    for (long k = n < 0 ? -n : n; k > 1; --k) v = apply(v, base, [](Real a, Real b) { return a * b; });
    return n < 0 ? apply(Value{Real(1)}, v, [](Real a, Real b) { return a / b; }) : v;
  }

  // digits [. digits] [e [sign] digits], the exponent only when its digits are there
  std::string_view number_text() {
    const std::size_t start = at_;
    while (digit(peek())) ++at_;
    if (peek() == '.') {
      ++at_;
      while (digit(peek())) ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      std::size_t after = at_ + 1;
      // Looks ahead without moving at_: in "2e+x" the number is 2, and the "e" is left to be
      // refused as a missing operator.
      if (after < text_.size() && (text_[after] == '+' || text_[after] == '-')) ++after;
      if (after < text_.size() && digit(text_[after])) {
        at_ = after;
        while (digit(peek())) ++at_;
      }
    }
    return text_.substr(start, at_ - start);
  }

  // Exponents are worked out in whole numbers, right to left: x^2^3 reads 2, then 3, and gives 8.
  // A minus covers the power after it, so x^-2^2 is x^-4.
  long exponent() {
    blanks();
    const std::size_t start = at_;
    if (peek() == '-') {
      open_level(at_++);
      const long n = -exponent();
      --nesting_;
      return n;
    }
    if (!digit(peek()) && peek() != '.') throw Refused{Fault::expected_exponent, at_};
    const std::string_view digits = number_text();
    // A point or an "e" part is refused even if the value is whole, as in x^2.0 or x^2e1.
    if (!std::all_of(digits.begin(), digits.end(), digit)) throw Refused{Fault::expected_exponent, start};
    long base = 0;
    for (const char d : digits) {
      base = base * 10 + (d - '0');
      // Checked at every digit, so base never passes 10009 and a long row of digits cannot
      // overflow.
      if (base > 1000) throw Refused{Fault::exponent_too_large, start};
    }
    if (!take('^')) return base;
    open_level(at_ - 1);
    const long n = exponent();
    --nesting_;
    // 2^-1 would be a half; only 1 stays whole under a negative power.
    if (n < 0 && base != 1) throw Refused{Fault::fractional_exponent, start};
    long value = 1;
    for (long k = n < 0 ? -n : n; k > 0; --k) {
      value *= base;
      // Both factors are at most 1000 before each step, so the product fits a long. x^2^10 stops
      // here at 1024, reported at the 2.
      if (value > 1000) throw Refused{Fault::exponent_too_large, start};
    }
    return value;
  }

  Value primary() {
    blanks();
    const char c = peek();
    const std::size_t start = at_;
    if (digit(c) || c == '.') {
      const std::string_view token = number_text();
      // A lone point is no number but a missing operand. The length is checked next, before the
      // text is parsed.
      if (token == ".") throw Refused{Fault::expected_operand, start};
      if (token.size() > 64) throw Refused{Fault::number_too_long, start};
      const std::optional<Real> value = real::parse_real(token);
      if (!value) throw Refused{Fault::number_out_of_range, start};
      return {*value};
    }
    if (letter(c)) return name();
    if (c == '(') {
      open_level(at_++);
      const Value v = sum();
      close();
      --nesting_;
      return v;
    }
    stray(Fault::expected_operand);
  }

  void close() {
    // The refusal points past any blanks, where the parenthesis should have stood.
    if (!take(')')) stray(Fault::expected_close);
  }

  Value name() {
    const std::size_t start = at_;
    while (letter(peek()) || digit(peek())) ++at_;
    const std::string_view name = text_.substr(start, at_ - start);
    for (std::size_t k = 0; k < names_.size(); ++k) {
      // The whole name must match: "x2" is read as one name, not as x and a 2.
      if (name == names_[k]) return {values_[k]};
    }
    if (name == "pi") return {expression::pi};
    using Function = Real (*)(Real);
    static const std::pair<std::string_view, Function> functions[] = {
        {"abs", [](Real x) { return abs(x); }}, {"sqrt", real::sqrt}, {"exp", real::exp}, {"ln", real::ln},
        {"sin", real::sin}, {"cos", real::cos}, {"tan", real::tan}, {"atan", real::atan},
    };
    for (const auto& named : functions) {
      if (name != named.first) continue;
      const Function function = named.second;
      if (!take('(')) stray(Fault::expected_open);
      open_level(at_ - 1);
      const Value argument = sum();
      close();
      --nesting_;
      // The second operand is a dummy with code 0, so only the argument's error or the function's
      // own can come out.
      return apply(argument, Value{}, [function](Real x, Real) { return function(x); });
    }
    // Names the program does have were matched above, so y gets here only when x is the sole
    // variable.
    throw Refused{name == "x" || name == "y" ? Fault::not_a_variable : Fault::unknown_name, start};
  }

  std::string_view text_;
  expression::Variables names_;
  const Real* values_;
  std::size_t at_ = 0;
  int nesting_ = 0;
};

constexpr std::string_view x_only[] = {"x"};
constexpr std::string_view x_and_y[] = {"x", "y"};

void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer keeps an input answered with -1 out of its corpus. The first byte is needed for the
  // choice below.
  if (size == 0 || size > longest_input) return -1;
  // The lowest bit of the first byte picks the variables, and the text starts after it.
  const expression::Variables names = data[0] & 1 ? expression::Variables(x_and_y) : expression::Variables(x_only);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const expression::Compiled compiled = expression::compile(text, names);
  // Zero and the negative values bring out division by zero and the errors of sqrt and ln; the
  // large and small ones strain range and rounding.
  static const Real points[][2] = {
      {Real(), Real(1)},           {Real(1), Real(-1)}, {Real::ratio(1, 2), Real::ratio(71, 10)},
      {Real(-3), Real::ratio(1, 1000000)}, {Real(1'000'000'000), Real(-7)}, {Real::ratio(-1, 3), Real(0)},
  };
  for (const auto& point : points) {
    std::optional<Value> expected;
    std::optional<Refused> refused;
    try {
      expected = Reference(text, names, point).whole();
    } catch (const Refused& r) {
      refused = r;
    }
    if (compiled.error) {
      const expression::Error& error = *compiled.error;
      // One past the end is allowed, where something is missing: "1+" has two characters and is
      // refused at column 3.
      if (error.column < 1 || static_cast<std::size_t>(error.column) > text.size() + 1) fail("a column outside the text", text);
      for (const rt::Language language : {rt::Language::english, rt::Language::russian}) {
        if (expression::describe(error, language, "integral").empty()) fail("no words for a refusal", text);
      }
      if (compiled.function.given()) fail("a function beside a refusal", text);
      if (error.fault == Fault::too_deep) return 0;  // the stack's depth is the compiled form's own
      if (!refused) fail("refused, but the reference reads it", text);
      if (refused->fault != error.fault || refused->at + 1 != static_cast<std::size_t>(error.column)) {
        fail("refused otherwise than the reference", text);
      }
      // A refusal depends on the text alone, so the other points would show nothing new.
      return 0;
    }
    if (refused) fail("accepted, but the reference refuses it", text);
    const expression::Function& f = compiled.function;
    if (f.code().empty() || f.code().back().op != expression::Op::stop) fail("a program without its stop", text);
    Value got;
    try {
      got.value = names.size() == 2 ? f(point[0], point[1]) : f(point[0]);
    } catch (const real::RuntimeError& error) {
      got.code = error.code;
    }
    if (got.code != expected->code) fail("another runtime error than the reference", text);
    // Bits are compared, not numbers, so a difference in the last place is caught; after an error
    // there is no value to compare.
    if (!got.code && got.value.bits() != expected->value.bits()) fail("another value than the reference", text);
    // Over double only the sanitizers watch: an infinity or a NaN is a value there.
    const double x = point[0].to_double(), y = point[1].to_double();
    // volatile keeps the compiler from dropping a result that nothing uses.
    const volatile double over_double = names.size() == 2 ? f(x, y) : f(x);
    (void)over_double;
  }
  return 0;
}
