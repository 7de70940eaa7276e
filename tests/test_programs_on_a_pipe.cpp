// The five programs as built, each with its numbers on a pipe: the whole output from the first
// prompt on and the exit code, one table. A runtime error report is matched with its location
// left open (it is the failing call's place in the executable).

#include <gtest/gtest.h>

#include <string>

#include "tests/error_report.h"
#include "tests/pipe_cases.h"
#include "tests/pipe_run.h"

namespace {

using test_support::PipeCase;
using test_support::pipe_cases;

class ProgramsOnAPipe : public testing::TestWithParam<PipeCase> {};

TEST_P(ProgramsOnAPipe, WriteTheirDialogueAndExitCode) {
  const PipeCase& c = GetParam();
  const test_support::PipeRun run = test_support::run_on_pipe(test_support::program_path(c.program), c.input);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
  const std::size_t first_prompt = run.out.find("Введите");
  ASSERT_NE(first_prompt, std::string::npos) << run.out;
  const std::string written = run.out.substr(first_prompt);
  if (c.exit_code < 100) {
    EXPECT_EQ(written, c.written);
  } else {
    EXPECT_GE(test_support::error_report_location(written, c.written, c.exit_code, "\n"), 0) << written;
  }
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramsOnAPipe, testing::ValuesIn(pipe_cases),
                         [](const testing::TestParamInfo<PipeCase>& info) { return std::string(info.param.name); });

}  // namespace
