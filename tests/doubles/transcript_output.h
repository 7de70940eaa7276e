#pragma once
// A written side for tests: everything written kept as one transcript, clear_screen as "\f",
// a line end as "\n", text as it is.

#include <string>
#include <string_view>

#include "console/console_output.h"

namespace rt {

class TranscriptOutput : public ConsoleOutput {
 public:
  void clear_screen() override { transcript_ += '\f'; }
  void text(std::string_view utf8) override { transcript_ += utf8; }
  void line_end() override { transcript_ += '\n'; }
  void flush() override {}

  const std::string& transcript() const { return transcript_; }

 private:
  std::string transcript_;
};

}  // namespace rt
