// The programs' own functions written in the language of --function (1/(x+cos(x)),
// (y*y+x)/(x*x+y*y*y), x*x*x-7.1*x+6.25) are the built-in ones: the same bits, or the same
// runtime error, at every point tried; and every dialogue case of the three programs gives the
// same transcript, exit code and trace with the function given as without it, in the dialogue
// and in the program as built.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chordroot/chordroot.h"
#include "chordroot/chordroot_dialogue.h"
#include "chordroot/chordroot_texts.h"
#include "entry/run_program.h"
#include "expression/compile.h"
#include "integral/integral.h"
#include "integral/integral_dialogue.h"
#include "integral/integral_texts.h"
#include "odetable/odetable.h"
#include "odetable/odetable_dialogue.h"
#include "odetable/odetable_texts.h"
#include "real/real.h"
#include "real/real_text.h"
#include "real/runtime_error.h"
#include "recording/recording.h"
#include "tests/dialogue_cases.h"
#include "tests/doubles/scripted_console.h"
#include "tests/pipe_cases.h"
#include "tests/pipe_run.h"
#include "tests/test_files.h"

namespace {

using test_support::contents;
using test_support::temporary;
using real::Real;
using test_support::DialogueCase;

expression::Function given(const expression::FunctionInfo& info) {
  expression::Compiled compiled = expression::compile(info.built_in, info.variables);
  EXPECT_FALSE(compiled.error.has_value()) << info.built_in;
  return std::move(compiled.function);
}

// A value's bits, or the code of the runtime error that stopped it, told apart.
struct Outcome {
  std::uint64_t bits = 0;
  int code = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome outcome(const std::function<Real()>& run) {
  try {
    return {run().bits(), 0};
  } catch (const real::RuntimeError& error) {
    return {0, error.code};
  }
}

// Points of every kind: the typed numbers of the tests, the edges of the range, the zero of
// x + cos x and the roots of the cubic, and Reals of every exponent with random fractions.
std::vector<Real> points() {
  std::vector<Real> xs;
  for (const char* text : {"0", "1", "-1", "0.5", "1.5", "2", "-3", "-4", "2.5", "0.1", "0.2", "0.001", "1e-6", "1e10",
                           "-0.7390851332", "-0.739085133215", "1.0376347378860", "-3.0273001002069", "1.9896653623209",
                           "3e6", "-3e6", "5.54e12", "1e38", "-1e38", "1.7e38", "3e-39", "1e-20", "32768", "0.75"}) {
    xs.push_back(*real::parse_real(text));
  }
  std::mt19937_64 random(42);
  for (int i = 0; i < 4000; ++i) xs.push_back(Real::from_bits(random()));
  for (Real x : {Real::from_bits(1ull << 39), Real::from_bits(((1ull << 8) - 1) << 39 | ((1ull << 39) - 1))}) {
    xs.push_back(x);
    xs.push_back(-x);
  }
  return xs;
}

TEST(BuiltInAsFunction, IntegralsIsTheIntegrandAtEveryPoint) {
  const expression::Function f = given(integral::texts.function);
  for (const Real x : points()) {
    EXPECT_EQ(outcome([&] { return f(x); }), outcome([&] { return integral::f(x); })) << std::hex << x.bits();
  }
}

TEST(BuiltInAsFunction, ChordrootsIsTheCubicAtEveryPoint) {
  const expression::Function f = given(chordroot::texts.function);
  for (const Real x : points()) {
    EXPECT_EQ(outcome([&] { return f(x); }), outcome([&] { return chordroot::f(x); })) << std::hex << x.bits();
  }
}

TEST(BuiltInAsFunction, OdetablesIsTheSlopeAtEveryPair) {
  const expression::Function f = given(odetable::texts.function);
  const std::vector<Real> xs = points();
  std::mt19937 random(7);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    for (const Real y : {xs[(i * 7 + 3) % xs.size()], xs[random() % xs.size()], -xs[i]}) {
      EXPECT_EQ(outcome([&] { return f(xs[i], y); }), outcome([&] { return odetable::slope(xs[i], y); }))
          << std::hex << xs[i].bits() << " " << y.bits();
    }
  }
  // x·x + y·y·y = 0, and both terms 0.
  EXPECT_EQ(outcome([&] { return f(Real(1), Real(-1)); }).code, real::division_by_zero);
  EXPECT_EQ(outcome([&] { return f(Real(0), Real(0)); }).code, real::division_by_zero);
}

// The runtime error's location is where the failing call lies, which differs between the two
// ways: the report is compared without it.
std::string without_location(const std::string& text) {
  static const std::regex location("Runtime error ([0-9]{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.");
  return std::regex_replace(text, location, "Runtime error $1 at ....:....");
}

struct Program {
  std::string name;
  entry::Dialogue dialogue;
  const std::vector<DialogueCase>& cases;
  expression::FunctionInfo function;
  std::string keys;  // the keys a dialogue may wait for
};

const Program programs[] = {
    {"integral", integral::dialogue, test_support::integral_dialogue::cases, integral::texts.function, ""},
    {"odetable", odetable::dialogue, test_support::odetable_dialogue::cases, odetable::texts.function, ""},
    {"chordroot", chordroot::dialogue, test_support::chordroot_dialogue::cases, chordroot::texts.function, "x"},
};

struct DialogueRun {
  int exit_code;
  std::string transcript;
  std::string trace;
  int keys_read;
  int key_polls;
};

DialogueRun run_dialogue(const Program& program, const DialogueCase& c, const expression::Function& function,
                 const std::string& trace_path) {
  recording::FileRefusal refusal;
  const std::vector<rt::GivenOption> options = {{"--trace", trace_path}};
  std::optional<recording::Recording> record = recording::Recording::open(options, refusal, {});
  EXPECT_TRUE(record.has_value()) << refusal.path;
  rt::ScriptedConsole console(c.input, program.keys);
  const int code = entry::run_dialogue(console, program.dialogue, std::move(*record), function);
  return {code, without_location(console.transcript()), contents(trace_path), console.keys_read(), console.key_polls()};
}

TEST(BuiltInAsFunction, EveryDialogueCaseRunsTheSameWithTheFunctionGiven) {
  for (const Program& program : programs) {
    const expression::Function function = given(program.function);
    for (const DialogueCase& c : program.cases) {
      const std::string what = program.name + " " + c.name;
      const DialogueRun without = run_dialogue(program, c, {}, temporary("without.csv"));
      const DialogueRun with = run_dialogue(program, c, function, temporary("with.csv"));
      EXPECT_EQ(with.exit_code, without.exit_code) << what;
      EXPECT_EQ(with.exit_code, c.exit_code) << what;
      EXPECT_EQ(with.transcript, without.transcript) << what;
      EXPECT_EQ(with.trace, without.trace) << what;
      EXPECT_EQ(with.keys_read, without.keys_read) << what;
      EXPECT_EQ(with.key_polls, without.key_polls) << what;
    }
  }
}

// The programs as built, the option and its text read by the entry: the dialogue cases, traced,
// and the runs on a pipe (among them a million chord steps, too long a trace to compare).
void expect_same_as_built(const Program& program, const std::string& name, const std::string& input, bool traced) {
  const std::string what = program.name + " " + name;
  const std::string path = test_support::program_path(program.name);
  const std::string trace_without = temporary("without.csv"), trace_with = temporary("with.csv");
  std::vector<std::string> without_options, with_options = {"-f", std::string(program.function.built_in)};
  if (traced) {
    without_options.insert(without_options.end(), {"--trace", trace_without});
    with_options.insert(with_options.end(), {"--trace", trace_with});
  }
  const auto without = test_support::run_on_pipe(path, input, without_options);
  const auto with = test_support::run_on_pipe(path, input, with_options);
  EXPECT_EQ(with.exit_code, without.exit_code) << what;
  EXPECT_EQ(without_location(with.out), without_location(without.out)) << what;
  EXPECT_EQ(with.err, without.err) << what;
  if (traced) {
    EXPECT_EQ(contents(trace_with), contents(trace_without)) << what;
  }
}

TEST(BuiltInAsFunction, EveryCaseOfTheProgramsAsBuiltRunsTheSame) {
  for (const Program& program : programs) {
    for (const DialogueCase& c : program.cases) expect_same_as_built(program, c.name, c.input, true);
    for (const test_support::PipeCase& c : test_support::pipe_cases) {
      if (c.program == program.name) expect_same_as_built(program, c.name, c.input, false);
    }
  }
}

}  // namespace
