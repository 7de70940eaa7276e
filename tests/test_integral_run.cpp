// integral as built: a few runs with the numbers on a pipe, and one session in a real terminal.

#include <gtest/gtest.h>

#include <string>

#include "tests/pipe_run.h"
#include "tests/terminal_session.h"

namespace {

const std::string program = PROGRAM_DIR "/integral";
const std::string result_label = "Искомый определенный интеграл равен = ";

TEST(IntegralOnAPipe, WritesThePromptsAndTheIntegral) {
  const auto run = test_support::run_on_pipe(program, "2\n0\n1\n0.001\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.ends_with(
                        "Введите число шагов:\nВведите нижний предел:\nВведите верхний предел:\n"
                        "Введите точность вычисления:\n" + result_label + " 0.75686\n"))
      << run.out;
}

TEST(IntegralOnAPipe, UnreachableAccuracyExitsWithOne) {
  const auto run = test_support::run_on_pipe(program, "2\n0\n1\n0\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.out.ends_with(result_label + " 0.75666\nЗаданная точность не достигнута\n")) << run.out;
}

TEST(IntegralOnAPipe, MistypedNumberStopsWith106) {
  const auto run = test_support::run_on_pipe(program, "2\n0\n1x\n0.001\n");
  EXPECT_EQ(run.exit_code, 106);
  EXPECT_NE(run.out.find("Введите верхний предел:\nRuntime error 106 at "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Введите точность"), std::string::npos);
}

// The step count is a 16-bit number: only the low 16 bits of what is typed count.
TEST(IntegralOnAPipe, StepCountKeepsItsLow16Bits) {
  struct Case {
    const char* steps;
    int exit_code;
    const char* last_line;
  };
  const Case cases[] = {
      {"65538", 0, " 0.75686\n"},              // as 2
      {"-65534", 0, " 0.75686\n"},             // as 2
      {"65536", 200, "Runtime error 200 at "},  // as 0: h = (b - a) / 0
  };
  for (const Case& c : cases) {
    const auto run = test_support::run_on_pipe(program, std::string(c.steps) + "\n0\n1\n0.001\n");
    EXPECT_EQ(run.exit_code, c.exit_code) << c.steps;
    EXPECT_NE(run.out.find(c.last_line), std::string::npos) << c.steps << ": " << run.out;
  }
}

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
