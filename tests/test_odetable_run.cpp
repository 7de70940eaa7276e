// odetable as built: runs with the numbers on a pipe, and one session in a real terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pipe_run.h"
#include "tests/terminal_session.h"

namespace {

const std::string program = PROGRAM_DIR "/odetable";

const std::string prompts =
    "Введите левую границу интервала интегрирования\nВведите правую границу интервала интегрирования\n"
    "Введите начальное условие\nВведите шаг печати\nВведите шаг интегрирования\n";
const std::string heading = "Таблица координат точек принадлежащих функции y=y(x):\n";

// The output from the first prompt on (whatever clearing the screen writes before it).
std::string from_first_prompt(const std::string& out) {
  const std::size_t start = out.find("Введите левую");
  return start == std::string::npos ? out : out.substr(start);
}

TEST(OdetableOnAPipe, WritesTheTable) {
  const auto run = test_support::run_on_pipe(program, "0\n1\n1\n0.2\n0.1\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(from_first_prompt(run.out), prompts + heading +
                                            " X= 0.00     Y= 1.00\n X= 0.20     Y= 1.20\n X= 0.40     Y= 1.38\n"
                                            " X= 0.60     Y= 1.54\n X= 0.80     Y= 1.68\n X= 1.00     Y= 1.82\n");
}

TEST(OdetableOnAPipe, NegativeStepExitsWithOne) {
  const auto run = test_support::run_on_pipe(program, "0\n1\n1\n-0.1\n-0.1\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(from_first_prompt(run.out),
            prompts + heading + " X= 0.00     Y= 1.00\nШаг интегрирования не продвигает x к правой границе\n");
}

TEST(OdetableOnAPipe, StepZeroStopsWith200BeforeTheHeading) {
  const auto run = test_support::run_on_pipe(program, "0\n1\n1\n0.2\n0\n");
  EXPECT_EQ(run.exit_code, 200);
  EXPECT_NE(run.out.find("Введите шаг интегрирования\nRuntime error 200 at "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Таблица"), std::string::npos);
}

TEST(OdetableInATerminal, ShowsTheTableUnderTheTypedValues) {
  test_support::TerminalSession session({program});
  ASSERT_TRUE(session.started());
  const char* const prompts[] = {"Введите левую границу интервала интегрирования",
                                 "Введите правую границу интервала интегрирования", "Введите начальное условие",
                                 "Введите шаг печати", "Введите шаг интегрирования"};
  const char* const answers[] = {"0", "1", "1", "0.2", "0.1"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(session.wait_for_text(prompts[i])) << session.screen();
    session.send_text(answers[i]);
    session.send_key("Enter");
  }
  ASSERT_TRUE(session.wait_for_text(" X= 1.00     Y= 1.82")) << session.screen();
  std::vector<std::string> lines = session.screen_lines();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back(prompts[i]);
    expected.push_back(answers[i]);
  }
  expected.push_back("Таблица координат точек принадлежащих функции y=y(x):");
  for (const char* row : {" X= 0.00     Y= 1.00", " X= 0.20     Y= 1.20", " X= 0.40     Y= 1.38",
                          " X= 0.60     Y= 1.54", " X= 0.80     Y= 1.68", " X= 1.00     Y= 1.82"}) {
    expected.push_back(row);
  }
  EXPECT_EQ(lines, expected) << session.screen();

  // It waits for a key before it ends.
  EXPECT_FALSE(session.wait_for_exit(std::chrono::milliseconds(300)).has_value());
  session.send_text(" ");
  EXPECT_EQ(session.wait_for_exit(), 0);
}

}  // namespace
