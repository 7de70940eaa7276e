// linsolve and linsolve2 as built: the largest order on a pipe, and one session of each in a real
// terminal (their other runs on a pipe are in test_programs_on_a_pipe.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pipe_run.h"
#include "tests/terminal_session.h"

namespace {

const std::string linsolve = PROGRAM_DIR "/linsolve";
const std::string linsolve2 = PROGRAM_DIR "/linsolve2";

TEST(LinsolveOnAPipe, SolvesTheLargestOrder) {
  // n = 1000, 2000 on the diagonal and 1 elsewhere, B for the solution x[i] = 1: a million
  // numbers on the pipe.
  const int n = 1000;
  std::string input = std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) input += i == j ? "2000 " : "1 ";
    input += '\n';
  }
  for (int i = 1; i <= n; ++i) input += "2999 ";
  input += "\n1e-9\n";
  const auto run = test_support::run_on_pipe(linsolve2, input);
  EXPECT_EQ(run.exit_code, 0);
  std::string solution;
  for (int i = 1; i <= n; ++i) solution += "  1.00000\n";
  const std::string prompt = "Введите точность вечислений: \n";
  const std::size_t end_of_prompt = run.out.find(prompt);
  ASSERT_NE(end_of_prompt, std::string::npos) << run.out.substr(0, 1000);
  EXPECT_EQ(run.out.substr(end_of_prompt + prompt.size()), solution);
}

// The screen after a session: the prompts with what was typed after or under them. The keys of
// the two waits are a '7', which must appear nowhere and change no number.
void run_in_terminal(const std::string& program, const std::vector<std::string>& expected_screen) {
  test_support::TerminalSession session({program});
  ASSERT_TRUE(session.started());
  const auto type_line = [&session](const char* text) {
    session.send_text(text);
    session.send_key("Enter");
  };
  ASSERT_TRUE(session.wait_for_text("Введите размерность матрицы A[n,n]")) << session.screen();
  type_line("2");
  ASSERT_TRUE(session.wait_for_text("Введите построчно элементы матрицы A")) << session.screen();
  type_line("4 1");
  type_line("2 5");
  ASSERT_TRUE(session.wait_for_text("Ввод матрицы A закончен")) << session.screen();
  session.send_text("7");
  ASSERT_TRUE(session.wait_for_text("Введите одной строкой элементы матрицы B")) << session.screen();
  type_line("9 12");
  ASSERT_TRUE(session.wait_for_text("Ввод матрицы B закончен")) << session.screen();
  session.send_text("7");
  ASSERT_TRUE(session.wait_for_text("Введите точность вечислений")) << session.screen();
  type_line("0.01");
  ASSERT_TRUE(session.wait_for_text("1.66500")) << session.screen();

  std::vector<std::string> lines = session.screen_lines();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  EXPECT_EQ(lines, expected_screen) << session.screen();
  EXPECT_EQ(session.screen().find('7'), std::string::npos);

  // It waits for a key before it ends.
  EXPECT_FALSE(session.wait_for_exit(std::chrono::milliseconds(300)).has_value());
  session.send_text(" ");
  EXPECT_EQ(session.wait_for_exit(), 0);
}

TEST(LinsolveInATerminal, ShowsTheSessionAndKeepsTheKeysOut) {
  run_in_terminal(linsolve, {"Введите размерность матрицы A[n,n] : 2", "Введите построчно элементы матрицы A", "4 1",
                             "2 5", "Ввод матрицы A закончен, нажмите любую клавишу",
                             "Введите одной строкой элементы матрицы B", "9 12",
                             "Ввод матрицы B закончен, нажмите любую клавишу", "Введите точность вечислений : 0.01",
                             "Решение системы уравнений :", "  1.83150", "  1.66500"});
}

TEST(Linsolve2InATerminal, ShowsTheSessionAndKeepsTheKeysOut) {
  run_in_terminal(linsolve2, {"Введите размерность матрицы A[n,n]", "2", "Введите построчно элементы матрицы A",
                              "4 1", "2 5", "Ввод матрицы A закончен, нажмите любую клавишу",
                              "Введите одной строкой элементы матрицы B", "9 12",
                              "Ввод матрицы B закончен, нажмите любую клавишу", "Введите точность вечислений:",
                              "0.01", "  1.83150", "  1.66500"});
}

}  // namespace
