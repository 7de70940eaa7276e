// What the screen shows, in a real terminal (tmux): the line editor's erasing across the wrap of a
// long line, Esc, the cleared screen, Ctrl-C.

#include <gtest/gtest.h>

#include <string>

#include "terminal_session.h"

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

}  // namespace
