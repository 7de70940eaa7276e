// What the screen shows, in a real terminal (tmux): the line editor's erasing across the wrap of a
// long line, also after the window has been resized, Esc, the cleared screen, Ctrl-C.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal_session.h"

namespace {

using test_support::TerminalSession;

TEST(TerminalScreen, EditingALineThatWrapsKeepsTheScreenRight) {
  // A prompt of 75 columns on an 80-column screen: the typed line wraps after 5 characters.
  const std::string prompt(74, '>');
  TerminalSession session({CONSOLE_PROBE, "script:text=old;line;clear;text=" + prompt + " ;int;int"});
  ASSERT_TRUE(session.wait_for_text(prompt));
  session.send_text("1234567890");
  ASSERT_TRUE(session.wait_for_text("67890"));
  for (int i = 0; i < 7; ++i) session.send_key("BSpace");  // back across the wrap, to "123"
  session.send_text("x");
  ASSERT_TRUE(session.wait_for_text(prompt + " 123x"));
  auto lines = session.screen_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], prompt + " 123x");  // the screen was cleared: "old" is gone
  EXPECT_EQ(lines[1], "");

  session.send_text("4567890");  // wraps again; Esc clears both rows
  ASSERT_TRUE(session.wait_for_text("7890"));
  session.send_key("Escape");
  session.send_text("42");
  session.send_key("Enter");
  ASSERT_TRUE(session.wait_for_text("int=42"));
  lines = session.screen_lines();
  EXPECT_EQ(lines[0], prompt + " 42");
  EXPECT_EQ(lines[1], "int=42");

  session.send_text("9");
  ASSERT_TRUE(session.wait_for_text("9"));
  session.send_key("C-c");
  EXPECT_EQ(session.wait_for_exit(), 255);
  EXPECT_EQ(session.screen_lines()[2], "9^C");
}

TEST(TerminalScreen, ALongLineStaysTrueToTheScreenAfterAResize) {
  // A line of 100 digits after a prompt of 3 columns: two rows at 80 columns, three at 40, where
  // the terminal reflows it. Rows of text above it, as earlier questions leave them.
  TerminalSession session({CONSOLE_PROBE, "script:clear;rows=3;text=N: ;int"});
  ASSERT_TRUE(session.wait_for_text("N:"));  // the screen's rows come without their trailing blanks
  std::string digits;
  for (int i = 0; i < 10; ++i) digits += "1234567890";
  session.send_text(digits);
  ASSERT_TRUE(session.wait_for_text(digits.substr(77)));
  session.resize(40, 25);
  ASSERT_TRUE(session.wait_for_text("N: " + digits.substr(0, 37) + "\n"));
  for (int i = 0; i < 30; ++i) session.send_key("BSpace");
  const std::string line = "N: " + digits.substr(0, 70);
  const std::vector<std::string> typed = {line.substr(0, 40), line.substr(40)};
  // The rows of the screen from the prompt on, up to the last one that shows anything.
  const auto rows_from_prompt = [&] {
    auto lines = session.screen_lines();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::vector<std::string> rows;
    bool prompt_seen = false;
    for (const auto& row : lines) {
      prompt_seen = prompt_seen || row.starts_with("N: ");
      if (prompt_seen) rows.push_back(row);
    }
    return rows;
  };
  ASSERT_TRUE(session.wait_for_text(typed[1] + "\n"));
  EXPECT_EQ(rows_from_prompt(), typed);

  session.send_key("Escape");
  session.send_text("42");
  ASSERT_TRUE(session.wait_for_text("N: 42\n"));
  EXPECT_EQ(rows_from_prompt(), std::vector<std::string>{"N: 42"});
  session.send_key("Enter");
  ASSERT_TRUE(session.wait_for_text("int=42"));
  EXPECT_EQ(session.wait_for_exit(), 0);
}

}  // namespace
