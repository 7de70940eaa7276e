/*
 * Serves line input and keys from two strings, each with its own position, so a key wait uses up
 * no typed input.
 */
#include "scripted_console.h"

#include <utility>

namespace rt {

ScriptedConsole::ScriptedConsole(std::string input, std::string keys)
    : input_(std::move(input)), keys_(std::move(keys)) {}

void ScriptedConsole::clear_screen() { transcript_ += '\f'; }
void ScriptedConsole::write_text(std::string_view text) { transcript_ += text; }
void ScriptedConsole::write_line() { transcript_ += '\n'; }

int ScriptedConsole::read_key() {
  // Grows even past the last key: with "ab", the third call makes it 3.
  ++keys_read_;
  if (next_key_ < keys_.size()) return static_cast<unsigned char>(keys_[next_key_++]);
  return '\r';
}

bool ScriptedConsole::key_pressed() {
  ++key_polls_;
  return true;
}

int ScriptedConsole::peek_char() {
  // The cast makes byte 0xFF 255, distinct from the -1 at the end.
  return position_ < input_.size() ? static_cast<unsigned char>(input_[position_]) : -1;
}

int ScriptedConsole::next_char() {
  const int c = peek_char();
  if (c >= 0) ++position_;
  return c;
}

}  // namespace rt
