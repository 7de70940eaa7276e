// The programs' command lines: numbers given as arguments are the same run as the numbers piped
// in, one to a line; the help in the language of the locale with every exit code; a refused
// word named on standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/arguments.h"
#include "recording/recording_options.h"
#include "tests/pipe_run.h"
#include "tests/terminal_session.h"

namespace {

using test_support::program_path;
using test_support::run_on_pipe;

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

struct SameRun {
  std::string program;
  std::vector<std::string> arguments;
  std::string piped;  // the same numbers on a pipe
  int exit_code;      // of both, so that each case is seen to reach the end it is meant for
};

void expect_same_as_pipe(const SameRun& c) {
  const auto given = run_on_pipe(program_path(c.program), "", c.arguments);
  const auto piped = run_on_pipe(program_path(c.program), c.piped);
  const std::string what = c.program + " " + joined(c.arguments);
  EXPECT_EQ(given.exit_code, c.exit_code) << what << "\n" << given.out << given.err;
  EXPECT_EQ(piped.exit_code, c.exit_code) << what << "\n" << piped.out << piped.err;
  EXPECT_EQ(given.out, piped.out) << what;
  EXPECT_EQ(given.err, piped.err) << what;
}

TEST(NumbersAsArguments, EveryProgramRunsAsOnAPipe) {
  const SameRun cases[] = {
      {"integral", {"2", "0", "1", "0.001"}, "2\n0\n1\n0.001\n", 0},
      {"integral", {"2", "0", "1", "0"}, "2\n0\n1\n0\n", 1},
      {"integral", {"0", "0", "1", "0.001"}, "0\n0\n1\n0.001\n", 200},
      {"integral", {"2", "0", "1"}, "2\n0\n1\n", 106},  // the input ends before the accuracy
      {"linsolve", {"2", "4", "1", "2", "5", "9", "12", "0.01"}, "2\n4\n1\n2\n5\n9\n12\n0.01\n", 0},
      {"linsolve", {"2", "0", "1", "1", "0", "1", "1", "0.01"}, "2\n0\n1\n1\n0\n1\n1\n0.01\n", 200},
      {"linsolve2", {"2", "4", "1", "2", "5", "9", "12", "0.01"}, "2\n4\n1\n2\n5\n9\n12\n0.01\n", 0},
      {"linsolve2", {"2", "4", "1", "2", "5", "9", "12", "0"}, "2\n4\n1\n2\n5\n9\n12\n0\n", 1},
      {"odetable", {"0", "1", "1", "0.2", "0.1"}, "0\n1\n1\n0.2\n0.1\n", 0},
      {"odetable", {"0", "1", "1", "1e10", "1"}, "0\n1\n1\n1e10\n1\n", 207},
      {"chordroot", {"1", "1.5", "0.0001"}, "1\n1.5\n0.0001\n", 0},
      {"chordroot", {"-3", "-2", "0.001"}, "-3\n-2\n0.001\n", 0},  // the interval is refused
      {"chordroot", {"-3.5", "-2.5", "-0.001"}, "-3.5\n-2.5\n-0.001\n", 1},
      {"chordroot", {"-3e6", "3e6", "0.001"}, "-3e6\n3e6\n0.001\n", 205},
  };
  for (const SameRun& c : cases) expect_same_as_pipe(c);
}

TEST(NumbersAsArguments, AWrongNumberStopsWith106AsOnAPipe) {
  const SameRun cases[] = {
      {"integral", {"2", "0", "1x", "0.001"}, "2\n0\n1x\n0.001\n", 106},
      {"linsolve", {"2", "4", "1", "2", "5", "9", "1.2.3", "0.01"}, "2\n4\n1\n2\n5\n9\n1.2.3\n0.01\n", 106},
      {"odetable", {"0", "1e64", "1", "0.2", "0.1"}, "0\n1e64\n1\n0.2\n0.1\n", 106},
      {"chordroot", {"--", "1", "-", "0.001"}, "1\n-\n0.001\n", 106},  // without "--", "-" is refused
      // One argument is one line: what follows a number on its line is skipped, as on a pipe.
      {"integral", {"2 0", "1", "0.001"}, "2 0\n1\n0.001\n", 106},
  };
  for (const SameRun& c : cases) expect_same_as_pipe(c);
}

TEST(NumbersAsArguments, AfterTheDoubleDashEveryWordIsANumber) {
  const SameRun cases[] = {
      {"chordroot", {"--", "-3.5", "-2.5", "0.001"}, "-3.5\n-2.5\n0.001\n", 0},
      {"chordroot", {"-3.5", "--", "-2.5", "0.001"}, "-3.5\n-2.5\n0.001\n", 0},
      {"integral", {"--", "-x", "0", "1", "0.001"}, "-x\n0\n1\n0.001\n", 106},
      {"integral", {"--", "2", "--help", "1", "0.001"}, "2\n--help\n1\n0.001\n", 106},
      {"odetable", {"--", "0", "1", "1", "0.2", "--"}, "0\n1\n1\n0.2\n--\n", 106},
  };
  for (const SameRun& c : cases) expect_same_as_pipe(c);
  // "--" alone ends the options and gives no number: the console is read as it is.
  expect_same_as_pipe({"integral", {"--"}, "", 106});
}

TEST(NumbersAsArguments, MoreThanAPipeHolds) {
  // An order-150 system: its numbers are far beyond a pipe's capacity, so they go through a
  // temporary file, whole and in order.
  const int order = 150;
  std::vector<std::string> arguments = {std::to_string(order)};
  for (int i = 1; i <= order; ++i) {
    for (int j = 1; j <= order; ++j) arguments.push_back(i == j ? "200.000000" : "0.12500000");
  }
  for (int i = 1; i <= order; ++i) arguments.push_back(std::to_string(i) + ".0000000");
  arguments.push_back("0.00001");
  std::string piped;
  for (const std::string& word : arguments) piped += word + "\n";
  ASSERT_GT(piped.size(), std::size_t{128} << 10);
  expect_same_as_pipe({"linsolve2", arguments, piped, 0});
}

TEST(NumbersAsArguments, WhateverTheStandardDescriptorsWere) {
  struct Closed {
    std::string redirection;  // for the shell that starts the program
    int exit_code;
    std::string out;
  };
  const Closed cases[] = {
      {"<&-", 0, "Искомый определенный интеграл равен =  0.75686\n"},  // the numbers take descriptor 0 itself
      {"</dev/null", 0, "Искомый определенный интеграл равен =  0.75686\n"},
      {">&-", 74, ""},  // the pipe's descriptors never stand in for a closed output
      {"2>&- >&-", 74, ""},
  };
  for (const Closed& c : cases) {
    const auto run = run_on_pipe("/bin/sh", "", {"-c", "exec \"$0\" 2 0 1 0.001 " + c.redirection, program_path("integral")});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.redirection << "\n" << run.out << run.err;
    EXPECT_TRUE(run.out.ends_with(c.out)) << c.redirection << "\n" << run.out;
  }
}

// A write to standard output that fails is named on standard error, in the language of the
// messages, and ends the run with 74.
TEST(NumbersAsArguments, AFailedWriteIsNamedOnStandardError) {
  struct FailedWrite {
    std::string command;  // for the shell, with the program as $0
    std::string err;
  };
  const FailedWrite cases[] = {
      {"exec \"$0\" 2 0 1 0.001 >/dev/full", "integral: cannot write the output: No space left on device\n"},
      {"LC_ALL=ru_RU.UTF-8 exec \"$0\" 2 0 1 0.001 >/dev/full",
       "integral: вывод не удалось записать: No space left on device\n"},
      {"exec \"$0\" 2 0 1 0.001 >&-", "integral: cannot write the output: Bad file descriptor\n"},
  };
  for (const FailedWrite& c : cases) {
    const auto run = run_on_pipe("/bin/sh", "", {"-c", c.command, program_path("integral")});
    EXPECT_EQ(run.exit_code, 74) << c.command;
    EXPECT_EQ(run.err, c.err) << c.command;
  }
}

TEST(NumbersAsArguments, InATerminalNoKeyIsWaitedFor) {
  test_support::TerminalSession session({"sh", "-c", "echo left over; exec " + program_path("integral") + " 2 0 1 0.001"});
  ASSERT_TRUE(session.started());
  // It ends by itself: the key wait after the result returns at once.
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen();
  const std::vector<std::string> lines = session.screen_lines();
  ASSERT_GE(lines.size(), 5u) << session.screen();
  EXPECT_EQ(lines[0], "Введите число шагов:");
  EXPECT_EQ(lines[3], "Введите точность вычисления:");
  EXPECT_EQ(lines[4], "Искомый определенный интеграл равен =  0.75686");
  EXPECT_EQ(session.screen().find("left over"), std::string::npos);
}

// The help under an environment of `environment` alone.
test_support::PipeRun help_under(const std::string& program, const std::vector<std::string>& environment,
                                 const std::string& option = "--help") {
  std::vector<std::string> arguments = {"-i"};
  arguments.insert(arguments.end(), environment.begin(), environment.end());
  arguments.push_back(program_path(program));
  arguments.push_back(option);
  return run_on_pipe("/usr/bin/env", "", arguments);
}

// Every "N — " of a help text: the exit codes it explains.
std::set<int> exit_codes_in(const std::string& help) {
  static const std::regex code(R"((^|[^0-9.])([0-9]+) — )");
  std::set<int> codes;
  for (auto match = std::sregex_iterator(help.begin(), help.end(), code); match != std::sregex_iterator(); ++match) {
    codes.insert(std::stoi((*match)[2]));
  }
  return codes;
}

struct ProgramCodes {
  std::string program;
  std::set<int> codes;
};

// A function given with --function can fail as the arithmetic does, and in sqrt or ln (207).
const ProgramCodes program_codes[] = {
    {"integral", {0, 1, 2, 74, 106, 200, 205, 207, 255}},
    {"linsolve", {0, 1, 2, 74, 106, 200, 205, 255}},
    {"linsolve2", {0, 1, 2, 74, 106, 200, 205, 255}},
    {"odetable", {0, 1, 2, 74, 106, 200, 205, 207, 255}},
    {"chordroot", {0, 1, 2, 74, 106, 200, 205, 207, 255}},
};

const std::vector<std::string> english = {"LC_ALL=C.UTF-8"};
const std::vector<std::string> russian = {"LANG=ru_RU.UTF-8"};

TEST(Help, ListsEachExitCodeTheProgramCanGiveInBothLanguages) {
  for (const ProgramCodes& c : program_codes) {
    for (const auto& environment : {english, russian}) {
      const auto help = help_under(c.program, environment);
      EXPECT_EQ(help.exit_code, 0) << c.program;
      EXPECT_EQ(help.err, "") << c.program;
      EXPECT_EQ(exit_codes_in(help.out), c.codes) << c.program << " " << environment[0] << "\n" << help.out;
    }
  }
}

TEST(Help, TheShortOptionGivesTheSameHelp) {
  for (const ProgramCodes& c : program_codes) {
    for (const auto& environment : {english, russian}) {
      const auto long_form = help_under(c.program, environment);
      const auto short_form = help_under(c.program, environment, "-h");
      EXPECT_EQ(short_form.exit_code, 0) << c.program;
      EXPECT_EQ(short_form.out, long_form.out) << c.program;
    }
  }
}

// The characters of a UTF-8 line: the columns it takes.
std::size_t columns(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Every option the command line takes: the console's and the recording's.
std::vector<std::string> every_option() {
  std::vector<std::string> names;
  for (const rt::Option& option : rt::console_options) names.emplace_back(option.name);
  for (const rt::Option& option : recording::option_table) names.emplace_back(option.name);
  names.emplace_back("--");
  return names;
}

// The help of each program, in both languages, fits 80 columns; its usage, the usage of a refused
// command line and the synopsis of the manual page name every option.
TEST(Help, FitsEightyColumnsAndTheUsageAndTheSynopsisNameEveryOption) {
  for (const std::string program : {"integral", "linsolve", "linsolve2", "odetable", "chordroot"}) {
    for (const std::string locale : {"LANG=C.UTF-8", "LANG=ru_RU.UTF-8"}) {
      const auto help = help_under(program, {locale});
      std::istringstream lines(help.out);
      std::string usage;
      for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(columns(line), 80u) << program << " " << locale << ": " << line;
        if (line.starts_with("Usage: ") || line.starts_with("Вызов: ")) usage = line;
        else if (!usage.empty() && line.starts_with("       ")) usage += line;
      }
      const auto refused = run_on_pipe("/usr/bin/env", "", {"-i", locale, program_path(program), "--no-such-option"});
      for (const std::string& option : every_option()) {
        EXPECT_NE(usage.find(option), std::string::npos) << program << " " << locale << ": " << option << " in " << usage;
        EXPECT_NE(refused.err.find(option, refused.err.find("; ")), std::string::npos) << refused.err << option;
      }
    }
  }
  for (const std::string page : {"integral", "linsolve", "odetable", "chordroot"}) {
    std::ifstream file(std::string(PROGRAM_DIR) + "/../man/" + page + ".1");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find(".SH SYNOPSIS"), end = text.find(".SH", start + 1);
    ASSERT_NE(start, std::string::npos) << page;
    std::string synopsis = text.substr(start, end - start);
    for (std::size_t at = synopsis.find('\\'); at != std::string::npos; at = synopsis.find('\\', at)) synopsis.erase(at, 1);
    for (const std::string& option : every_option()) {
      EXPECT_NE(synopsis.find(option), std::string::npos) << page << ": " << option << " in\n" << synopsis;
    }
  }
}

// The INPUT section of a page describes a whole number only where its program reads one.
TEST(ManualPages, TheInputSectionNamesOnlyTheNumbersTheProgramReads) {
  for (const auto& [page, reads_whole_number] : std::vector<std::pair<std::string, bool>>{
           {"integral", true}, {"linsolve", true}, {"odetable", false}, {"chordroot", false}}) {
    std::ifstream file(std::string(PROGRAM_DIR) + "/../man/" + page + ".1");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find(".SH INPUT"), end = text.find(".SH", start + 1);
    ASSERT_NE(start, std::string::npos) << page;
    const std::string input = text.substr(start, end - start);
    EXPECT_EQ(input.find("whole number") != std::string::npos, reads_whole_number) << page << "\n" << input;
    EXPECT_NE(input.find("A real number"), std::string::npos) << page;
  }
}

TEST(Help, RussianForARussianLocaleOfMessagesEnglishOtherwise) {
  struct LocaleCase {
    std::vector<std::string> environment;
    bool russian;
  };
  const LocaleCase cases[] = {
      {{}, false},
      {{"LANG=ru_RU.UTF-8"}, true},
      {{"LANG=en_US.UTF-8"}, false},
      {{"LC_ALL=C.UTF-8", "LANG=ru_RU.UTF-8"}, false},
      {{"LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8"}, true},
      {{"LC_ALL=ru_RU.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, true},
      {{"LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"}, true},
  };
  for (const LocaleCase& c : cases) {
    const auto help = help_under("integral", c.environment);
    const std::string what = joined(c.environment);
    EXPECT_EQ(help.exit_code, 0) << what;
    if (c.russian) {
      EXPECT_TRUE(help.out.starts_with("integral — определенный интеграл")) << what << "\n" << help.out;
      EXPECT_NE(help.out.find("\nВызов: integral [--trace ФАЙЛ] [--trace-format hex] [--plot ФАЙЛ.svg] [-f ВЫРАЖ]\n"
                              "                [--] [ЧИСЛО...]\n"
                              "       integral -h | --help | --version\n"),
                std::string::npos)
          << what << "\n" << help.out;
    } else {
      EXPECT_TRUE(help.out.starts_with("integral — the definite integral")) << what << "\n" << help.out;
      EXPECT_NE(help.out.find("\nUsage: integral [--trace FILE] [--trace-format hex] [--plot FILE.svg] [-f EXPR]\n"
                              "                [--] [NUMBER...]\n"
                              "       integral -h | --help | --version\n"),
                std::string::npos)
          << what << "\n" << help.out;
    }
  }
  // Whatever the help's language, the dialogue is the Russian one.
  const auto run = run_on_pipe("/usr/bin/env", "", {"-i", "LANG=en_US.UTF-8", program_path("integral"), "2", "0", "1", "0.001"});
  EXPECT_TRUE(run.out.ends_with("Искомый определенный интеграл равен =  0.75686\n")) << run.out;
}

TEST(UsageError, NamesTheWordRefusedWithTheUsageOnStandardError) {
  struct RefusedCase {
    std::vector<std::string> arguments;
    std::string english;  // the report before the usage
    std::string russian;
  };
  const RefusedCase cases[] = {
      {{"--help", "x"}, "unexpected argument \"x\"", "лишний аргумент \"x\""},
      {{"-h", "2"}, "unexpected argument \"2\"", "лишний аргумент \"2\""},
      {{"2", "0", "1", "0.001", "--version"}, "unexpected argument \"--version\"", "лишний аргумент \"--version\""},
      {{"-x"}, "unknown argument \"-x\"", "неизвестный аргумент \"-x\""},
      {{"2", "0", "--verbose", "1", "0.001"}, "unknown argument \"--verbose\"", "неизвестный аргумент \"--verbose\""},
      {{"2", ""}, "unknown argument \"\"", "неизвестный аргумент \"\""},
  };
  for (const RefusedCase& c : cases) {
    for (const bool in_russian : {false, true}) {
      std::vector<std::string> arguments = {"-i", in_russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8",
                                            program_path("integral")};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      // The numbers waiting on the pipe are never read: nothing is run.
      const auto run = run_on_pipe("/usr/bin/env", "2\n0\n1\n0.001\n", arguments);
      const std::string expected =
          in_russian ? "integral: " + c.russian +
                           "; вызов: integral [--trace ФАЙЛ] [--trace-format hex] [--plot ФАЙЛ.svg] [-f ВЫРАЖ] [--] [ЧИСЛО...] | "
                           "integral -h | --help | --version\n"
                     : "integral: " + c.english +
                           "; usage: integral [--trace FILE] [--trace-format hex] [--plot FILE.svg] [-f EXPR] [--] [NUMBER...] | "
                           "integral -h | --help | --version\n";
      EXPECT_EQ(run.exit_code, 2) << joined(c.arguments);
      EXPECT_EQ(run.out, "") << joined(c.arguments);
      EXPECT_EQ(run.err, expected);
    }
  }
}

}  // namespace
