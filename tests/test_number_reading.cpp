// Reading typed numbers through the console: where a number starts and ends, what stays unread,
// skip_line, and the stop with 106 for a number that does not read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "real/real.h"
#include "real/real_text.h"
#include "real/runtime_error.h"
#include "tests/doubles/scripted_console.h"

namespace {

using real::Real;
using rt::ScriptedConsole;

// The code of the runtime error the action stops with, or 0 when it does not stop.
int stop_code(const std::function<void()>& action) {
  try {
    action();
  } catch (const real::RuntimeError& error) {
    return error.code;
  }
  return 0;
}

struct IntReading {
  std::string input;
  std::int16_t value;
  std::string unread;
};

TEST(NumberReading, SkipsBlanksAndLineEndsAndStopsBeforeTheNextBlank) {
  const std::vector<IntReading> cases = {
      {"12", 12, ""},
      {"12 34", 12, " 34"},
      {"  \t\n\n \t -7\tx", -7, "\tx"},
      {"$FF\nrest", 255, "\nrest"},
      {"65535 ", -1, " "},
      {"\n\n\n+3\n", 3, "\n"},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.input);
    EXPECT_EQ(console.read_int(), c.value) << c.input;
    EXPECT_EQ(console.unread_input(), c.unread) << c.input;
  }
}

TEST(NumberReading, ReadsRealsAsTheTextFormsDo) {
  const std::vector<std::string> tokens = {"0.1", "-5.", ".5", "1e-7", "3.14159265358979", "-1.7e38", "1e-63"};
  std::string input;
  for (const auto& token : tokens) input += "\t" + token + " \n";
  ScriptedConsole console(input);
  for (const auto& token : tokens) EXPECT_EQ(console.read_real(), real::parse_real(token).value()) << token;
  EXPECT_EQ(console.unread_input(), " \n");
}

TEST(NumberReading, SkipLineDiscardsTheRestOfTheLine) {
  ScriptedConsole console("1 2 3\n4.5 junk\n\n6\n");
  EXPECT_EQ(console.read_int(), 1);
  console.skip_line();
  EXPECT_EQ(console.read_real(), real::parse_real("4.5").value());
  console.skip_line();
  console.skip_line();  // the empty line
  EXPECT_EQ(console.unread_input(), "6\n");
  EXPECT_EQ(console.read_int(), 6);
  console.skip_line();
  console.skip_line();  // at the end of input: nothing to discard, no stop
  EXPECT_EQ(console.unread_input(), "");
}

TEST(NumberReading, ANumberOfTheLongestLengthReads) {
  ScriptedConsole console(std::string(31, '0') + "9 -" + std::string(61, '0') + ".5\n");
  EXPECT_EQ(console.read_int(), 9);
  EXPECT_EQ(console.read_real(), real::parse_real("-0.5").value());
}

struct BadReading {
  std::string input;
  bool real;  // read_real, else read_int
};

TEST(NumberReading, ANumberThatDoesNotReadStopsWith106) {
  const std::vector<BadReading> cases = {
      {"12abc\n", false},
      {"12abc\n", true},
      {"", false},
      {"", true},
      {"  \t\n \n", false},  // only blanks before the end of input
      {"  \t\n \n", true},
      {"1.5", false},
      {"1,5", true},
      {"40000000000", false},
      {"1e39", true},
      {std::string(32, '0') + "1", false},  // 33 characters
      {std::string(64, '0') + "1", true},   // 65 characters
      {"-" + std::string(63, '0') + "1", true},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.input);
    EXPECT_EQ(stop_code([&] { c.real ? static_cast<void>(console.read_real()) : static_cast<void>(console.read_int()); }),
              real::bad_number)
        << (c.real ? "read_real: " : "read_int: ") << c.input;
  }
}

TEST(NumberReading, TheEndOfInputAfterTheLastNumberStopsWith106) {
  ScriptedConsole console("5\n");
  EXPECT_EQ(console.read_int(), 5);
  console.skip_line();
  EXPECT_EQ(stop_code([&] { console.read_real(); }), real::bad_number);
}

}  // namespace
