#pragma once
// A typed side for tests: the typed input and the keys given as strings, nothing waited for.
// read_key takes the next key of `keys`, or '\r' when they are used up; key_pressed is true (a
// key always waits) and consumes nothing. Both are counted.

#include <cstddef>
#include <string>
#include <utility>

#include "console/console_input.h"

namespace rt {

class ScriptedInput : public ConsoleInput {
 public:
  ScriptedInput(std::string input, std::string keys) : input_(std::move(input)), keys_(std::move(keys)) {}

  int held_char() override { return position_ < input_.size() ? static_cast<unsigned char>(input_[position_]) : -1; }
  void take_char() override { ++position_; }
  bool read_more() override { return false; }  // all of it is held from the start
  int read_key() override {
    ++keys_read_;
    return next_key_ < keys_.size() ? static_cast<unsigned char>(keys_[next_key_++]) : '\r';
  }
  bool key_pressed() override {
    ++key_polls_;
    return true;
  }

  int keys_read() const { return keys_read_; }
  int key_polls() const { return key_polls_; }
  std::string unread() const { return input_.substr(position_); }

 private:
  std::string input_;
  std::size_t position_ = 0;
  std::string keys_;
  std::size_t next_key_ = 0;
  int keys_read_ = 0;
  int key_polls_ = 0;
};

}  // namespace rt
