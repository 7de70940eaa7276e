#include "expression/compile.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "real/real_text.h"

namespace expression {

namespace {

// Parentheses, minus signs and the "^" of an exponent's exponent nest at most this deep: the
// parser's own recursion, apart from the stack the program needs ("- - - x" and "((x))" hold no
// value on it).
constexpr int deepest_nesting = 100;

struct Named {
  std::string_view name;
  Op op;
};

constexpr Named functions[] = {
    {"abs", Op::abs}, {"sqrt", Op::sqrt}, {"exp", Op::exp}, {"ln", Op::ln},
    {"sin", Op::sin}, {"cos", Op::cos},   {"tan", Op::tan}, {"atan", Op::atan},
};

// Names a user may mean otherwise, and what to write instead. Other names are matched without
// their capitals (Sin, PI, X).
constexpr std::pair<std::string_view, std::string_view> hints[] = {
    {"log", "ln"},      {"lg", "ln(x)/ln(10)"}, {"log10", "ln(x)/ln(10)"}, {"arctan", "atan"},
    {"arctg", "atan"},  {"tg", "tan"},          {"ctg", "1/tan(x)"},       {"cot", "1/tan(x)"},
    {"sqr", "x^2"},     {"pow", "^"},           {"fabs", "abs"},           {"e", "exp(1)"},
};

// The variables some program has: one of them that this program lacks is named as such.
constexpr std::string_view any_variable[] = {"x", "y"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

struct Refused {
  Error error;
};

// The character at `at` as a message shows it: a UTF-8 character whole, any other byte as \xNN.
std::string character_at(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const std::size_t length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 1;
  bool whole = (byte >= 0x20 && byte < 0x7F) || (length > 1 && at + length <= text.size());
  for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[at + k]) & 0xC0) == 0x80;
  if (whole) return std::string(text.substr(at, length));
  constexpr char digits[] = "0123456789ABCDEF";
  return std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
}

class Parser {
 public:
  Parser(std::string_view text, Variables variables) : text_(text), variables_(variables) {}

  std::vector<Instruction> program() {
    skip_blanks();
    if (at_end()) refuse(Fault::empty);
    sum();
    skip_blanks();
    if (peek() == ')') refuse(Fault::unmatched_close);
    if (!at_end()) refuse_stray(Fault::expected_operator);
    code_.push_back({Op::stop});
    return std::move(code_);
  }

 private:
  // A refusal is reported at the character where it is found; the whole text is ASCII up to there
  // (anything else is refused where it stands), so its column is its byte's offset plus 1.
  [[noreturn]] void refuse(Fault fault, std::string token = {}, std::string_view hint = {}) const {
    refuse_at(position_, fault, std::move(token), hint);
  }
  [[noreturn]] void refuse_at(std::size_t at, Fault fault, std::string token = {}, std::string_view hint = {}) const {
    throw Refused{{fault, static_cast<int>(at) + 1, std::move(token), hint}};
  }
  // Where something else should stand: a character of no token is named as such.
  [[noreturn]] void refuse_stray(Fault fault, std::string token = {}) const {
    if (!at_end() && !is_known_character(peek())) refuse(Fault::unexpected_character, character_at(text_, position_));
    refuse(fault, std::move(token));
  }

  // The characters of some token, and the comma of a second argument a user may try.
  static bool is_known_character(char c) {
    return is_digit(c) || is_letter(c) || c == '.' || std::string_view("+-*/^(),").find(c) != std::string_view::npos;
  }

  bool at_end() const { return position_ == text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[position_]; }
  void skip_blanks() {
    while (!at_end() && is_blank(text_[position_])) ++position_;
  }
  // The next token is `c`: taken.
  bool take(char c) {
    skip_blanks();
    if (peek() != c) return false;
    ++position_;
    return true;
  }

  // One level more, opened by the character at `at`: "(", the minus of "-x" or of "^-2", or the
  // second "^" of "2^3^2".
  class Nesting {
   public:
    Nesting(Parser& parser, std::size_t at) : parser_(parser) {
      if (++parser_.nesting_ > deepest_nesting) parser_.refuse_at(at, Fault::too_deep);
    }
    ~Nesting() { --parser_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  // The instructions, with the depth of the stack they reach: only a push, of the token at
  // `at`, adds a value.
  void emit_push(Instruction instruction, std::size_t at) {
    code_.push_back(instruction);
    if (++depth_ > stack_size) refuse_at(at, Fault::too_deep);
  }
  void emit(Instruction instruction) { code_.push_back(instruction); }
  static bool is_push(const Instruction& i) { return i.op == Op::push_constant || i.op == Op::push_variable; }
  // The code from `start` on is a lone number or variable.
  bool lone_push(std::size_t start) const { return code_.size() == start + 1 && is_push(code_[start]); }

  // A binary operator's instructions: on the two values on top, with a lone number or variable
  // as its right operand, or as its left one.
  struct Binary {
    Op on_stack, with_constant, with_variable, constant_first, variable_first;
  };
  static constexpr Binary addition{Op::add, Op::add_constant, Op::add_variable, Op::constant_add, Op::variable_add};
  static constexpr Binary subtraction{Op::subtract, Op::subtract_constant, Op::subtract_variable,
                                      Op::constant_subtract, Op::variable_subtract};
  static constexpr Binary multiplication{Op::multiply, Op::multiply_constant, Op::multiply_variable,
                                         Op::constant_multiply, Op::variable_multiply};
  static constexpr Binary division{Op::divide, Op::divide_constant, Op::divide_variable, Op::constant_divide,
                                   Op::variable_divide};

  // The operator on the operands whose code starts at `left` and at `right`. A lone push is no
  // operation, so it joins the operator, before or after the other operand's code, without any
  // change to the operations or their order; and then it holds no place on the stack.
  void emit_binary(const Binary& op, std::size_t left, std::size_t right, bool left_lone) {
    if (!left_lone) --depth_;
    if (lone_push(right)) {
      Instruction& last = code_.back();
      last.op = last.op == Op::push_constant ? op.with_constant : op.with_variable;
    } else if (right == left + 1 && is_push(code_[left])) {
      Instruction first = code_[left];
      code_.erase(code_.begin() + static_cast<std::ptrdiff_t>(left));
      first.op = first.op == Op::push_constant ? op.constant_first : op.variable_first;
      code_.push_back(first);
    } else {
      code_.push_back({op.on_stack});
    }
  }

  void sum() {
    const std::size_t left = code_.size();
    product();
    while (true) {
      const Binary* op = take('+') ? &addition : take('-') ? &subtraction : nullptr;
      if (!op) return;
      const std::size_t right = code_.size();
      const bool left_lone = lone_push(left);
      if (left_lone) --depth_;
      product();
      emit_binary(*op, left, right, left_lone);
    }
  }

  void product() {
    const std::size_t left = code_.size();
    signed_power();
    while (true) {
      const Binary* op = take('*') ? &multiplication : take('/') ? &division : nullptr;
      if (!op) return;
      const std::size_t right = code_.size();
      const bool left_lone = lone_push(left);
      if (left_lone) --depth_;
      signed_power();
      emit_binary(*op, left, right, left_lone);
    }
  }

  void signed_power() {
    const std::size_t start = code_.size();
    skip_blanks();
    if (peek() == '-') {
      const Nesting nesting(*this, position_++);
      signed_power();
      // The negative of a number is exact: it is that number.
      if (lone_push(start) && code_.back().op == Op::push_constant) {
        code_.back().constant = -code_.back().constant;
      } else {
        emit({Op::negate});
      }
      return;
    }
    primary();
    if (!take('^')) return;
    const std::int64_t n = exponent();
    if (n == 1) return;
    if (!lone_push(start)) {
      emit({Op::power, 0, static_cast<std::int16_t>(n)});
      return;
    }
    // Of a lone number or variable, the multiplications one by one (up to a few), the same
    // operations as the power's: (x*x)*x, then 1 / that for a negative exponent.
    const Instruction base = code_.back();
    if (n == 0) {
      code_.back() = {Op::push_constant, 0, 0, Real(1)};
    } else if (n >= -4 && n <= 4) {
      const Op by = base.op == Op::push_constant ? Op::multiply_constant : Op::multiply_variable;
      for (std::int64_t k = n < 0 ? -n : n; k > 1; --k) code_.push_back({by, base.variable, 0, base.constant});
      if (n < 0) code_.push_back({Op::constant_divide, 0, 0, Real(1)});
    } else {
      emit({Op::power, 0, static_cast<std::int16_t>(n)});
    }
  }

  // A whole number, right to left: 2^3^2 is 2^9.
  std::int64_t exponent() {
    skip_blanks();
    const std::size_t start = position_;
    if (peek() == '-') {
      const Nesting nesting(*this, position_++);
      return -exponent();
    }
    if (!is_digit(peek()) && peek() != '.') refuse(Fault::expected_exponent);
    const std::string_view digits = number_token();
    if (!std::all_of(digits.begin(), digits.end(), is_digit)) refuse_at(start, Fault::expected_exponent);
    std::int64_t base = 0;
    for (const char d : digits) {
      base = base * 10 + (d - '0');
      if (base > largest_exponent) refuse_at(start, Fault::exponent_too_large);
    }
    if (!take('^')) return base;
    const Nesting nesting(*this, position_ - 1);
    const std::int64_t n = exponent();
    if (n < 0 && base != 1) refuse_at(start, Fault::fractional_exponent);  // 0^-1 and 2^-1 alike
    std::int64_t value = 1;
    for (std::int64_t k = n < 0 ? -n : n; k > 0 && value <= largest_exponent; --k) value *= base;
    if (value > largest_exponent) refuse_at(start, Fault::exponent_too_large);
    return value;
  }

  // Digits with a point and an exponent as a typed number has them; the exponent's letter only
  // when digits follow it ("2e" then a name is the number 2).
  std::string_view number_token() {
    const std::size_t start = position_;
    while (is_digit(peek())) ++position_;
    if (peek() == '.') {
      ++position_;
      while (is_digit(peek())) ++position_;
    }
    if (peek() == 'e' || peek() == 'E') {
      std::size_t after = position_ + 1;
      if (after < text_.size() && (text_[after] == '+' || text_[after] == '-')) ++after;
      if (after < text_.size() && is_digit(text_[after])) {
        position_ = after;
        while (is_digit(peek())) ++position_;
      }
    }
    return text_.substr(start, position_ - start);
  }

  void number() {
    const std::size_t start = position_;
    const std::string_view token = number_token();
    if (token == ".") refuse_at(start, Fault::expected_operand);
    if (token.size() > real::real_length_limit) refuse_at(start, Fault::number_too_long);
    const std::optional<Real> value = real::parse_real(token);
    if (!value) refuse_at(start, Fault::number_out_of_range, std::string(token));
    emit_push({Op::push_constant, 0, 0, *value}, start);
  }

  void primary() {
    skip_blanks();
    const char c = peek();
    if (is_digit(c) || c == '.') return number();
    if (is_letter(c)) return name();
    if (c == '(') {
      const Nesting nesting(*this, position_++);
      sum();
      close();
      return;
    }
    refuse_stray(Fault::expected_operand);
  }

  void close() {
    if (take(')')) return;
    refuse_stray(Fault::expected_close);
  }

  void name() {
    const std::size_t start = position_;
    while (is_letter(peek()) || is_digit(peek())) ++position_;
    const std::string_view name = text_.substr(start, position_ - start);
    if (const auto variable = std::find(variables_.begin(), variables_.end(), name); variable != variables_.end()) {
      emit_push({Op::push_variable, static_cast<std::uint8_t>(variable - variables_.begin())}, start);
      return;
    }
    if (name == "pi") {
      emit_push({Op::push_constant, 0, 0, pi}, start);
      return;
    }
    for (const Named& function : functions) {
      if (name != function.name) continue;
      if (!take('(')) refuse_stray(Fault::expected_open, std::string(name));
      const Nesting nesting(*this, position_ - 1);
      sum();
      close();
      emit({function.op});
      return;
    }
    if (std::find(std::begin(any_variable), std::end(any_variable), name) != std::end(any_variable)) {
      refuse_at(start, Fault::not_a_variable, std::string(name));
    }
    refuse_at(start, Fault::unknown_name, std::string(name), hint_for(name));
  }

  std::string_view hint_for(std::string_view name) const {
    for (const auto& [meant, instead] : hints) {
      if (name == meant) return instead;
    }
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const std::string_view variable : variables_) {
      if (lower == variable) return variable;
    }
    if (lower == "pi") return "pi";
    for (const Named& function : functions) {
      if (lower == function.name) return function.name;
    }
    return {};
  }

  std::string_view text_;
  Variables variables_;
  std::size_t position_ = 0;
  int nesting_ = 0;
  int depth_ = 0;
  std::vector<Instruction> code_;
};

}  // namespace

Compiled compile(std::string_view text, Variables variables) {
  try {
    std::vector<Instruction> code = Parser(text, variables).program();
    return {Function(std::string(text), std::move(code)), std::nullopt};
  } catch (const Refused& refused) {
    return {Function(), refused.error};
  }
}

}  // namespace expression
