// integral as built: one session in a real terminal (its runs on a pipe are in test_programs_on_a_pipe.cpp).

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal_session.h"

namespace {

const std::string program = PROGRAM_DIR "/integral";
const std::string result_label = "Искомый определенный интеграл равен = ";

TEST(IntegralInATerminal, ShowsTheTypedAnswersUnderThePrompts) {
  // Text left on the screen beforehand must be cleared away.
  test_support::TerminalSession session({"sh", "-c", "echo left over; exec " + program});
  ASSERT_TRUE(session.started());
  const char* const prompts[] = {"Введите число шагов:", "Введите нижний предел:", "Введите верхний предел:",
                                 "Введите точность вычисления:"};
  const char* const answers[] = {"2", "0", "1", "0.001"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(session.wait_for_text(prompts[i])) << session.screen();
    session.send_text(answers[i]);
    session.send_key("Enter");
  }
  ASSERT_TRUE(session.wait_for_text(result_label)) << session.screen();
  const std::vector<std::string> lines = session.screen_lines();
  ASSERT_GE(lines.size(), 9u) << session.screen();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[2 * i], prompts[i]);
    EXPECT_EQ(lines[2 * i + 1], answers[i]);
  }
  EXPECT_EQ(lines[8], result_label + " 0.75686");
  EXPECT_EQ(session.screen().find("left over"), std::string::npos);

  // It waits for a key before it ends.
  EXPECT_FALSE(session.wait_for_exit(std::chrono::milliseconds(300)).has_value());
  session.send_text(" ");
  EXPECT_EQ(session.wait_for_exit(), 0);
}

}  // namespace
