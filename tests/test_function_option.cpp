// The programs as built with --function: the sample runs, the three forms of the option and its
// places on the command line, typed, piped or argument numbers; a failure inside f stopping the
// run as the arithmetic does; a wrong text refused before the dialogue, in the language of the
// messages, leaving a trace file as it was; linsolve and linsolve2 refusing the option by name;
// the help of each; and the picture naming and drawing the function.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "real/runtime_error.h"
#include "tests/error_report.h"
#include "tests/pipe_run.h"
#include "tests/pty_process.h"
#include "tests/svg_probe.h"
#include "tests/test_files.h"

namespace {

using test_support::contents;
using test_support::temporary;
using namespace std::chrono_literals;
using Words = std::vector<std::string>;
using test_support::program_path;
using test_support::run_on_pipe;

// Brackets keep the words apart in a failure message: {"-f", "x + y"} becomes [-f][x + y], and an
// empty argument still shows as [].
std::string joined(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

// Ends every number with a line end, the last one too, so that each answers one prompt when the
// text is piped in: {"2", "0"} becomes "2\n0\n".
std::string lines(const Words& numbers) {
  std::string text;
  for (const std::string& number : numbers) text += number + "\n";
  return text;
}

// Piped or argument numbers are not echoed, so the prompts stand one after another with nothing
// between them. The table of failures copies these strings while it is initialized, so they must
// stay defined above it.
const std::string integral_prompts =
    "Введите число шагов:\nВведите нижний предел:\nВведите верхний предел:\nВведите точность вычисления:\n";
const std::string odetable_prompts =
    "Введите левую границу интервала интегрирования\nВведите правую границу интервала интегрирования\n"
    "Введите начальное условие\nВведите шаг печати\nВведите шаг интегрирования\n";
// Written after the last prompt and before the first row; the failures in odetable expect it even
// when f fails at the starting point.
const std::string odetable_heading = "Таблица координат точек принадлежащих функции y=y(x):\n";
// These prompts have no line ends, so without an echo they run together on one line, and the blank
// after the last colon is part of the expected text.
const std::string chordroot_prompts =
    "Введите левую границу интервала : Введите правую границу интервала : Введите точность вычислений : ";

// The numbers stand in the order of the program's prompts: steps, lower limit, upper limit and
// accuracy for integral; both bounds, initial value, print step and integration step for odetable;
// both bounds and accuracy for chordroot.
struct SampleRun {
  std::string program;
  std::string function;
  Words numbers;
  std::string ends_with;  // the output's last lines
};

const SampleRun samples[] = {
    {"integral", "exp(-x^2)", {"8", "0", "1", "1e-6"}, "Искомый определенный интеграл равен =  0.74682\n"},
    {"chordroot", "x^3-2*x-5", {"2", "3", "1e-9"},
     "корень уравнения =2.09455\nзначение функции при подстановке данного корня =-0.00000\n"},
    {"odetable", "x+y", {"0", "1", "1", "0.1", "0.01"}, " X= 0.90     Y= 3.00\n X= 1.00     Y= 3.41\n"},
    {"odetable", "-2*y", {"0", "1", "1", "0.5", "0.25"}, " X= 0.00     Y= 1.00\n X= 0.50     Y= 0.25\n X= 1.00     Y= 0.06\n"},
    {"integral", "sqrt(1-x*x)*4", {"2", "0", "1", "1e-5"}, "Искомый определенный интеграл равен =  3.14148\n"},
    {"chordroot", "cos(x)-x", {"0", "1", "1e-10"},
     "корень уравнения =0.73909\nзначение функции при подстановке данного корня =0.00000\n"},
};

TEST(FunctionOption, TheSampleRuns) {
  for (const SampleRun& s : samples) {
    Words arguments = {"-f", s.function};
    arguments.insert(arguments.end(), s.numbers.begin(), s.numbers.end());
    // Standard input is empty, so all the numbers have to come from the arguments.
    const auto run = run_on_pipe(program_path(s.program), "", arguments);
    EXPECT_EQ(run.exit_code, 0) << s.program << joined(arguments) << run.err;
    EXPECT_TRUE(run.out.ends_with(s.ends_with)) << s.program << joined(arguments) << "\n" << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// Every form and place gives the one run: typed numbers piped in, or the same as arguments, the
// option before them, among them or after them.
TEST(FunctionOption, EachFormAndPlaceOnTheCommandLineIsTheSameRun) {
  for (const SampleRun& s : samples) {
    const std::string path = program_path(s.program);
    // The whole output of this piped run is the standard for all the other forms, so a difference
    // in a prompt or a digit fails as well.
    const auto reference = run_on_pipe(path, lines(s.numbers), {"--function", s.function});
    // Stops the test here, since runs that all failed alike would otherwise compare equal.
    ASSERT_EQ(reference.exit_code, 0) << s.program;
    // The first two forms are two words and the third is one, so an option is kept as a list and
    // inserted as a whole.
    const std::vector<Words> options = {{"-f", s.function}, {"--function", s.function}, {"--function=" + s.function}};
    for (const Words& option : options) {
      EXPECT_EQ(run_on_pipe(path, lines(s.numbers), option).out, reference.out) << joined(option);
      // Before the first number, after the first, and after the last. At 1 the first sample
      // becomes 8 -f exp(-x^2) 0 1 1e-6.
      for (const std::size_t at : {std::size_t{0}, std::size_t{1}, s.numbers.size()}) {
        Words arguments = s.numbers;
        // An index equal to the size gives end(), which is a valid place to insert; the cast
        // matches the iterator's signed difference type.
        arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(at), option.begin(), option.end());
        const auto run = run_on_pipe(path, "", arguments);
        EXPECT_EQ(run.exit_code, 0) << joined(arguments);
        EXPECT_EQ(run.out, reference.out) << joined(arguments);
      }
    }
    // With another option beside it, and given twice: the last one counts.
    Words arguments = {"--trace", temporary("trace.csv"), "-f", "x", "-f", s.function};
    arguments.insert(arguments.end(), s.numbers.begin(), s.numbers.end());
    // If the first -f counted, integral would print 0.5, the integral of x from 0 to 1. The
    // equality also shows that recording a trace adds nothing to standard output.
    EXPECT_EQ(run_on_pipe(path, "", arguments).out, reference.out) << joined(arguments);
  }
}

TEST(FunctionOption, AfterTheDoubleDashItIsANumber) {
  // After "--" the word -f is taken for the step count, the first number asked for, so the run
  // stops with only the first prompt written.
  const auto run = run_on_pipe(program_path("integral"), "", {"--", "-f", "x", "0", "1", "0.001"});
  EXPECT_EQ(run.exit_code, real::bad_number);
  EXPECT_GE(test_support::error_report_location(run.out, "Введите число шагов:\n", real::bad_number, "\n"), 0) << run.out;
}

// A failure inside f is the arithmetic's: after everything already written, its report and code.
struct FailureRun {
  std::string program;
  std::string function;
  Words numbers;
  // The number in the runtime error report, which is also the exit code of the process.
  int code;
  std::string written;  // before the report
};

// Each f fails at a point the method must visit. Two steps over 0..2 put a node at x = 1, where
// x/(x-1) divides by zero; exp(100), about 2.7e43, would fit a double but is expected to overflow
// here. The odetable rows show that the starting point is printed before f is first evaluated:
// ln(-1) and 1/(0.5-0.5) fail only after that row. The bounds and values of -1 are numbers, though
// they begin with a dash.
const FailureRun failures[] = {
    {"integral", "x/(x-1)", {"2", "0", "2", "0.001"}, real::division_by_zero, integral_prompts},
    {"integral", "exp(x)", {"2", "0", "100", "0.001"}, real::real_overflow, integral_prompts},
    {"integral", "sqrt(x-2)", {"2", "0", "1", "0.001"}, real::invalid_operation, integral_prompts},
    {"integral", "ln(x)", {"2", "0", "1", "0.001"}, real::invalid_operation, integral_prompts},
    {"odetable", "ln(y)", {"0", "1", "-1", "0.1", "0.1"}, real::invalid_operation,
     odetable_prompts + odetable_heading + " X= 0.00     Y=-1.00\n"},
    {"odetable", "1/(x-y)", {"0.5", "1", "0.5", "0.5", "0.25"}, real::division_by_zero,
     odetable_prompts + odetable_heading + " X= 0.50     Y= 0.50\n"},
    {"chordroot", "exp(x)", {"-1", "1000", "0.1"}, real::real_overflow, chordroot_prompts},
    {"chordroot", "1/x", {"0", "1", "0.1"}, real::division_by_zero, chordroot_prompts},
    {"chordroot", "sqrt(x)", {"-1", "1", "0.1"}, real::invalid_operation, chordroot_prompts},
};

TEST(FunctionOption, AFailureInsideTheFunctionStopsTheRunAsTheArithmeticDoes) {
  for (const FailureRun& f : failures) {
    Words arguments = {"-f", f.function};
    arguments.insert(arguments.end(), f.numbers.begin(), f.numbers.end());
    const auto run = run_on_pipe(program_path(f.program), "", arguments);
    const std::string what = f.program + joined(arguments);
    EXPECT_EQ(run.exit_code, f.code) << what << "\n" << run.out;
    // A result of 0 or more means that the report was found after the expected text. It is looked
    // for on standard output, and standard error must stay empty.
    EXPECT_GE(test_support::error_report_location(run.out, f.written, f.code, "\n"), 0) << what << "\n" << run.out;
    EXPECT_EQ(run.err, "") << what;
  }
}

// A wrong text: named on standard error with what is wrong and where, nothing on standard
// output, exit 2, before anything is read or any file is touched.
struct RefusedRun {
  std::string program;
  Words arguments;
  // The whole message without its line end, which the comparison adds.
  std::string english;
  std::string russian;
};

// Columns count from 1, and a text that stops too early is reported one past its end: 1/(x+cos(x)
// has 11 characters, so the missing bracket is at column 12. Several cases give no numbers, or too
// few, and still get the message about the function, so that check comes first. For linsolve the
// option is refused even with a full set of numbers beside it.
const RefusedRun refusals[] = {
    {"integral", {"-f", "sinx", "2", "0", "1", "0.001"}, "integral: --function: unknown name \"sinx\" at column 1",
     "integral: --function: неизвестное имя \"sinx\" в столбце 1"},
    {"integral", {"--function=1/(x+cos(x)"}, "integral: --function: expected \")\" at column 12",
     "integral: --function: ожидается \")\" в столбце 12"},
    {"integral", {"--function", "y*x"}, "integral: --function: y is not a variable of integral at column 1",
     "integral: --function: у integral нет переменной y в столбце 1"},
    {"chordroot", {"-f", "log(x)"}, "chordroot: --function: unknown name \"log\" at column 1; did you mean ln?",
     "chordroot: --function: неизвестное имя \"log\" в столбце 1; может быть, ln?"},
    {"odetable", {"-f", "x+z"}, "odetable: --function: unknown name \"z\" at column 3",
     "odetable: --function: неизвестное имя \"z\" в столбце 3"},
    {"odetable", {"-f", ""}, "odetable: --function: the function is empty", "odetable: --function: функция пуста"},
    {"chordroot", {"--function="}, "chordroot: --function: the function is empty", "chordroot: --function: функция пуста"},
    {"integral", {"-f", "x^2.5"}, "integral: --function: expected a whole-number exponent at column 3",
     "integral: --function: ожидается целый показатель степени в столбце 3"},
    {"linsolve", {"-f", "x", "2", "4", "1", "2", "5", "9", "12", "0.01"}, "linsolve: --function: linsolve takes no function",
     "linsolve: --function: linsolve не принимает функцию"},
    {"linsolve2", {"--function", "1"}, "linsolve2: --function: linsolve2 takes no function",
     "linsolve2: --function: linsolve2 не принимает функцию"},
    {"linsolve", {"--function=x"}, "linsolve: --function: linsolve takes no function",
     "linsolve: --function: linsolve не принимает функцию"},
};

TEST(FunctionOption, AWrongTextIsRefusedBeforeTheDialogueInTheLanguageOfTheMessages) {
  for (const RefusedRun& r : refusals) {
    for (const bool in_russian : {false, true}) {
      // env -i starts the program with LANG as its only variable, so that an LC_ALL or LC_MESSAGES
      // set where the tests run cannot choose the language instead.
      Words arguments = {"-i", in_russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8", program_path(r.program)};
      arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
      // Good answers wait on standard input, so a program that went on to the dialogue would show
      // it by prompts on standard output.
      const auto run = run_on_pipe("/usr/bin/env", "2\n0\n1\n0.001\n", arguments);
      const std::string what = r.program + joined(r.arguments);
      EXPECT_EQ(run.exit_code, 2) << what;
      EXPECT_EQ(run.out, "") << what;
      EXPECT_EQ(run.err, (in_russian ? r.russian : r.english) + "\n") << what;
    }
  }
}

TEST(FunctionOption, ARefusedTextLeavesTheFilesOfTheRecordingAsTheyWere) {
  const std::string trace = temporary("trace.csv"), plot = temporary("plot.svg");
  // Each stream is a temporary, destroyed at the end of its statement, so the text is flushed and
  // the file closed before the program starts.
  for (const std::string& path : {trace, plot}) std::ofstream(path) << "kept\n";
  // Both files are named before the bad function, so a program that opened them while still
  // reading its arguments would have emptied them by the time it met "x+".
  const auto run = run_on_pipe(program_path("integral"), "",
                               {"--trace", trace, "--plot", plot, "-f", "x+", "2", "0", "1", "0.001"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(contents(trace), "kept\n");
  EXPECT_EQ(contents(plot), "kept\n");
}

TEST(FunctionOption, WithoutItsValueItIsAUsageError) {
  for (const std::string option : {"-f", "--function"}) {
    // The option has to be the last word here: any word after it would be taken as its value.
    const auto run = run_on_pipe(program_path("chordroot"), "", {"1", "2", option});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "chordroot: no value for the argument \"" + option +
                           "\"; usage: chordroot [--trace FILE] [--trace-format hex] [--plot FILE.svg] [-f EXPR] [--] "
                           "[NUMBER...] | chordroot -h | --help | --version\n");
  }
  // The "=" form is the long options' alone.
  const auto run = run_on_pipe(program_path("integral"), "", {"-f=x", "2", "0", "1", "0.001"});
  EXPECT_EQ(run.exit_code, 2);
  // Only the start is compared; the exact wording of a whole usage message is checked above for
  // chordroot.
  EXPECT_TRUE(run.err.starts_with("integral: unknown argument \"-f=x\"")) << run.err;
}

// The help of the three programs gives the option, the language and a sample run; linsolve's
// has none of it.
TEST(FunctionOption, TheHelpGivesTheLanguageInBothLanguages) {
  struct HelpCase {
    std::string program;
    std::string english;  // what the lines say of the program's own function
    std::string russian;
  };
  // The line breaks and the 20 blanks after them are part of the expected text, so a change in the
  // wrapping or the indent of the help fails here too.
  const HelpCase cases[] = {
      {"integral", "the integrand f(x) as EXPR, instead of 1/(x+cos(x)); for\n                    example:\n                    integral -f 'exp(-x^2)' 8 0 1 1e-6\n",
       "1/(x+cos(x)); например:\n                    integral -f 'exp(-x^2)' 8 0 1 1e-6\n"},
      {"odetable", "(y*y+x)/(x*x+y*y*y); for example:\n                    odetable -f 'x+y' 0 1 1 0.1 0.01\n",
       "(y*y+x)/(x*x+y*y*y); например:\n                    odetable -f 'x+y' 0 1 1 0.1 0.01\n"},
      {"chordroot", "x*x*x-7.1*x+6.25; for example:\n                    chordroot -f 'x^3-2*x-5' 2 3 1e-9\n",
       "x*x*x-7.1*x+6.25; например:\n                    chordroot -f 'x^3-2*x-5' 2 3 1e-9\n"},
  };
  for (const HelpCase& c : cases) {
    const auto english = run_on_pipe(program_path(c.program), "", {"--help"});
    EXPECT_NE(english.out.find("\n  -f, --function EXPR\n"), std::string::npos) << english.out;
    EXPECT_NE(english.out.find(c.english), std::string::npos) << english.out;
    EXPECT_NE(english.out.find("(also --function=EXPR). EXPR holds numbers as typed, x"), std::string::npos) << english.out;
    EXPECT_NE(english.out.find("abs sqrt exp ln sin\n                    cos tan atan;"), std::string::npos) << english.out;
    EXPECT_NE(english.out.find("or a wrong --function;"), std::string::npos) << english.out;
    // LC_ALL outranks LANG and the other locale variables, so the rest of the environment can stay
    // as it is.
    const auto russian = run_on_pipe("/usr/bin/env", "", {"LC_ALL=ru_RU.UTF-8", program_path(c.program), "--help"});
    EXPECT_NE(russian.out.find("\n  -f, --function ВЫРАЖ\n"), std::string::npos) << russian.out;
    EXPECT_NE(russian.out.find(c.russian), std::string::npos) << russian.out;
    EXPECT_NE(russian.out.find("неверное выражение --function;"), std::string::npos) << russian.out;
  }
  // Of the three programs only odetable has y as a variable, so its list of names is checked apart
  // from the loop.
  EXPECT_NE(run_on_pipe(program_path("odetable"), "", {"--help"}).out.find("as typed, x, y,\n                    pi,"), std::string::npos);
  for (const std::string program : {"linsolve", "linsolve2"}) {
    const auto help = run_on_pipe(program_path(program), "", {"--help"});
    EXPECT_EQ(help.out.find("--function"), std::string::npos) << help.out;
  }
}

// Each program is given its built-in function as EXPR, so the two sessions must match in every
// character, prompts and echo included. Enter is typed as \r, as a terminal sends it.
TEST(FunctionOption, TypedAtATerminalTheOwnFunctionGivenIsTheSameSession) {
  struct Session {
    std::string program;
    std::string typed;
    std::string function;
  };
  const Session sessions[] = {
      {"integral", "2\r0\r1\r0.001\r", "1/(x+cos(x))"},
      {"odetable", "0\r1\r1\r0.5\r0.25\r", "(y*y+x)/(x*x+y*y*y)"},
      {"chordroot", "1.5\r3\r0.0001\r", "x*x*x-7.1*x+6.25"},
  };
  for (const Session& s : sessions) {
    std::optional<int> code_without, code_with;
    const std::string without = test_support::typed_session({program_path(s.program)}, s.typed, code_without);
    const std::string with = test_support::typed_session({program_path(s.program), "-f", s.function}, s.typed, code_with);
    EXPECT_EQ(with, without) << s.program;
    EXPECT_EQ(code_with, code_without) << s.program;
    // Checked as well as the equality above, which two sessions failing in the same way would
    // satisfy.
    EXPECT_EQ(code_with, std::optional<int>(0)) << s.program;
  }
  std::optional<int> code;
  const std::string typed = test_support::typed_session({program_path("integral"), "-f", "exp(-x^2)"}, "8\r0\r1\r1e-6\r", code);
  EXPECT_EQ(code, std::optional<int>(0));
  // Another function through the terminal has to change the answer: this is the value the first
  // sample run gives.
  EXPECT_NE(typed.find("Искомый определенный интеграл равен =  0.74682"), std::string::npos) << typed;
}

// The picture names the function given, as typed, and draws it.
TEST(FunctionOption, ThePictureNamesAndDrawsTheFunction) {
  struct PictureCase {
    std::string program;
    std::string function;
    Words numbers;
    std::string title;
  };
  // The titles hold no <, > or &, so they can be searched for in the SVG as they stand, without
  // escapes.
  const PictureCase cases[] = {
      {"integral", "exp(-x^2)", {"8", "0", "1", "1e-6"}, "Simpson's rule with step doubling: f(x) = exp(-x^2)"},
      {"chordroot", "x^3-2*x-5", {"2", "3", "1e-9"}, "The method of chords: x^3-2*x-5 = 0"},
      {"odetable", "x+y", {"0", "1", "1", "0.1", "0.01"}, "Euler's method: y' = x+y"},
  };
  for (const PictureCase& c : cases) {
    const std::string plot = temporary(c.program + ".svg");
    Words arguments = {"--plot", plot, "-f", c.function};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());
    const auto run = run_on_pipe(program_path(c.program), "", arguments);
    ASSERT_EQ(run.exit_code, 0) << c.program;
    const std::string svg = contents(plot);
    // The > before and the </text> after make the title the whole content of its element, not a
    // part of a longer text.
    EXPECT_NE(svg.find(">" + c.title + "</text>"), std::string::npos) << c.program << "\n" << svg.substr(0, 600);
    // The other two pictures are checked by title alone; the curve of integral can be compared
    // with a known formula.
    if (c.program != "integral") continue;
    const auto probed = svg_probe::probe(svg);
    // A failed ASSERT leaves the test, which keeps the index below from reading an empty list.
    ASSERT_GE(probed.panels.size(), 1u);
    const auto& panel = probed.panels[0];
    const auto& curve = panel.only("curve");
    // The numbers are x and y in turn, so 200 of them are at least 100 points.
    ASSERT_GE(curve.numbers.size(), 200u);
    for (std::size_t i = 0; i + 1 < curve.numbers.size(); i += 2) {
      const double x = curve.numbers[i];
      // The points are compared in the units of the function, not of the page: at x = 0.5 the
      // curve must be near exp(-0.25) = 0.7788. Had the minus been squared along with x, it would
      // be exp(0.25) = 1.284. ASSERT stops at the first bad point instead of reporting each one.
      ASSERT_TRUE(panel.near_y(curve.numbers[i + 1], std::exp(-x * x))) << x << ", " << curve.numbers[i + 1];
    }
  }
}

}  // namespace
