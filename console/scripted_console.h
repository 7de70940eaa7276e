#pragma once
// An in-memory console for tests: the typed input and the keys are given as strings, everything
// written is kept as one transcript. Nothing typed is echoed (like a pipe).
//
// Transcript: clear_screen appends "\f", write_line "\n", write_text its text.
// Keys: read_key takes the next key of `keys`, or '\r' when they are used up; key_pressed is
// true (a key always waits) and consumes nothing.

#include <string>

#include "console.h"

namespace rt {

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::string input, std::string keys = "");

  const std::string& transcript() const { return transcript_; }
  int keys_read() const { return keys_read_; }
  int key_polls() const { return key_polls_; }
  // The typed input not yet taken by the dialogue.
  std::string unread_input() const { return input_.substr(position_); }

  void clear_screen() override;
  void write_text(std::string_view text) override;
  void write_line() override;
  int read_key() override;
  bool key_pressed() override;

 protected:
  int peek_char() override;
  int next_char() override;

 private:
  std::string input_;
  std::size_t position_ = 0;
  std::string keys_;
  std::size_t next_key_ = 0;
  std::string transcript_;
  int keys_read_ = 0;
  int key_polls_ = 0;
};

}  // namespace rt
