#pragma once
// The console for tests of a dialogue: the real console (console.h) over a scripted typed side
// and a transcript (scripted_input.h, transcript_output.h). Nothing typed is echoed, as on a pipe.
//
//   rt::ScriptedConsole console("1\n2\n", "x");
//   run(console);
//   EXPECT_EQ(console.transcript(), "...");

#include <string>
#include <utility>

#include "console/console.h"
#include "tests/doubles/scripted_input.h"
#include "tests/doubles/transcript_output.h"

namespace rt {

namespace scripted {
// The two sides, made before the console that is given them.
struct Sides {
  ScriptedInput input;
  TranscriptOutput output;
};
}  // namespace scripted

class ScriptedConsole : private scripted::Sides, public Console {
 public:
  explicit ScriptedConsole(std::string input, std::string keys = "")
      : Sides{ScriptedInput(std::move(input), std::move(keys)), {}}, Console(Sides::input, Sides::output) {}

  const std::string& transcript() const { return Sides::output.transcript(); }
  int keys_read() const { return Sides::input.keys_read(); }
  int key_polls() const { return Sides::input.key_polls(); }
  // The typed input not yet taken by the dialogue.
  std::string unread_input() const { return Sides::input.unread(); }
};

}  // namespace rt
