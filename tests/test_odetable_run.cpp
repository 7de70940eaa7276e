// odetable as built: one session in a real terminal (its runs on a pipe are in test_programs_on_a_pipe.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal_session.h"

namespace {

// PROGRAM_DIR must be a string literal macro, since it is joined to the name by literal
// concatenation.
const std::string program = PROGRAM_DIR "/odetable";

// Types the five values one prompt at a time, then compares the whole screen, echoed answers
// included.
TEST(OdetableInATerminal, ShowsTheTableUnderTheTypedValues) {
  test_support::TerminalSession session({program});
  ASSERT_TRUE(session.started());
  const char* const prompts[] = {"Введите левую границу интервала интегрирования",
                                 "Введите правую границу интервала интегрирования", "Введите начальное условие",
                                 "Введите шаг печати", "Введите шаг интегрирования"};
  const char* const answers[] = {"0", "1", "1", "0.2", "0.1"};
  for (int i = 0; i < 5; ++i) {
    // Each answer waits for its own prompt, which keeps the echoed text in its place on the
    // screen.
    ASSERT_TRUE(session.wait_for_text(prompts[i])) << session.screen();
    session.send_text(answers[i]);
    session.send_key("Enter");
  }
  // This is the last row, so the table is complete when the screen is read.
  ASSERT_TRUE(session.wait_for_text(" X= 1.00     Y= 1.82")) << session.screen();
  std::vector<std::string> lines = session.screen_lines();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back(prompts[i]);
    // Each answer is echoed on the line under its prompt.
    expected.push_back(answers[i]);
  }
  expected.push_back("Таблица координат точек принадлежащих функции y=y(x):");
  // 0.2 / 0.1 gives two steps a row, hence six rows from 0 to 1.
  for (const char* row : {" X= 0.00     Y= 1.00", " X= 0.20     Y= 1.20", " X= 0.40     Y= 1.38",
                          " X= 0.60     Y= 1.54", " X= 0.80     Y= 1.68", " X= 1.00     Y= 1.82"}) {
    expected.push_back(row);
  }
  EXPECT_EQ(lines, expected) << session.screen();

  // It waits for a key before it ends.
  EXPECT_FALSE(session.wait_for_exit(std::chrono::milliseconds(300)).has_value());
  // Any key will do; the space releases the wait and the program ends with 0.
  session.send_text(" ");
  EXPECT_EQ(session.wait_for_exit(), 0);
}

}  // namespace
