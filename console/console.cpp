/*
 * Builds number, line and key reading on the input's held characters. The token and line loops
 * look at a character through peek_char, which refills the input when none is held, and take it
 * only once it is dealt with. Text that does not parse, or input that ends before a number, goes
 * to real::runtime_error.
 */
#include "console/console.h"

#include "real/real_text.h"
#include "real/runtime_error.h"

namespace rt {

namespace {

constexpr bool is_separator(int c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

int Console::peek_char() {
  int c = input_.held_char();
  while (c < 0) {
    output_.flush();  // the prompt is out before we wait
    if (!input_.read_more()) return -1;
    c = input_.held_char();
  }
  return c;
}

int Console::next_char() {
  const int c = peek_char();
  if (c >= 0) input_.take_char();
  return c;
}

std::string Console::read_token(std::size_t limit) {
  int c = peek_char();
  for (; is_separator(c); c = peek_char()) input_.take_char();
  if (c < 0) real::runtime_error(real::bad_number);  // the end of input where a number is needed
  std::string token;
  for (; c >= 0 && !is_separator(c); c = peek_char()) {
    input_.take_char();
    // Characters beyond limit + 1 are still taken but dropped, so an overlong number is consumed
    // whole while its token stays too long to pass.
    if (token.size() <= limit) token.push_back(static_cast<char>(c));
  }
  return token;
}

std::int16_t Console::read_int() {
  const auto value = real::parse_int(read_token(real::int_length_limit));
  if (!value) real::runtime_error(real::bad_number);
  return *value;
}

real::Real Console::read_real() {
  const auto value = real::parse_real(read_token(real::real_length_limit));
  if (!value) real::runtime_error(real::bad_number);
  return *value;
}

void Console::skip_line() {
  // If read_token stopped at '\n', that one character ends the loop at once.
  for (int c = next_char(); c >= 0 && c != '\n'; c = next_char()) {
  }
}

int Console::read_key() {
  output_.flush();
  return input_.read_key();
}

bool Console::key_pressed() {
  output_.flush();
  return input_.key_pressed();
}

void Console::write_real(real::Real x, int width, int decimals) { write_text(real::format_fixed(x, width, decimals)); }

}  // namespace rt
