// chordroot as built: one session in a real terminal (its runs on a pipe are in test_programs_on_a_pipe.cpp).

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal_session.h"

namespace {

const std::string program = PROGRAM_DIR "/chordroot";

TEST(ChordrootInATerminal, ShowsTheTypedValuesOnThePromptLines) {
  test_support::TerminalSession session({program});
  ASSERT_TRUE(session.started());
  const std::string asked[] = {"Введите левую границу интервала : ", "Введите правую границу интервала : ",
                               "Введите точность вычислений : "};
  const std::string typed[] = {"1", "1.5", "0.0001"};
  for (int i = 0; i < 3; ++i) {
    // The screen as read back has no trailing blanks: wait for the prompt up to its colon.
    ASSERT_TRUE(session.wait_for_text(asked[i].substr(0, asked[i].size() - 1))) << session.screen();
    session.send_text(typed[i]);
    session.send_key("Enter");
  }
  ASSERT_TRUE(session.wait_for_text("значение функции")) << session.screen();
  const std::vector<std::string> lines = session.screen_lines();
  ASSERT_GE(lines.size(), 5u) << session.screen();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i], asked[i] + typed[i]);
  EXPECT_EQ(lines[3], "корень уравнения =1.03766");
  EXPECT_EQ(lines[4], "значение функции при подстановке данного корня =-0.00009");

  EXPECT_FALSE(session.wait_for_exit(std::chrono::milliseconds(300)).has_value());
  session.send_text("q");
  EXPECT_EQ(session.wait_for_exit(), 0);
}

}  // namespace
