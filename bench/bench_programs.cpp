// The programs' heavy cases, each through the program's own routine twice: over Real, as the
// program runs it, and the very same template over double, for comparison. The inputs are the
// Reals that the programs would read, converted exactly to double, so both runs start alike.
//
// After the runs a table gives each case's Real time, double time and their ratio (medians of
// the repetitions when --benchmark_repetitions is given, otherwise the single mean):
//
//   bench_programs --benchmark_repetitions=5   (pin it with taskset -c N for steadier numbers)
//
// Each case reports its work from the routine's result ("steps", "sweeps", ...) so that a reader
// can see that the two runs did the same amount of work.
//
// The cases of integral, odetable and chordroot run a third time over Real with the program's own
// function given as --function would give it (its text compiled by the language of the option),
// and a second table sets that time beside the built-in one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "chordroot/chordroot.h"
#include "chordroot/chordroot_texts.h"
#include "expression/compile.h"
#include "expression/function.h"
#include "integral/integral.h"
#include "integral/integral_texts.h"
#include "linsolve/simple_iteration.h"
#include "odetable/odetable.h"
#include "odetable/odetable_texts.h"
#include "real/real.h"
#include "real/real_text.h"

namespace {

using real::Real;

Real typed(const char* text) { return *real::parse_real(text); }

double to_double(Real x) {
  const Real::Fields f = x.fields();
  const double magnitude = std::ldexp(static_cast<double>(f.significand), f.exponent);
  return f.negative ? -magnitude : magnitude;
}

// A typed number as the run's number type.
template <class Number>
Number typed_as(const char* text) {
  if constexpr (std::is_same_v<Number, Real>) {
    return typed(text);
  } else {
    return to_double(typed(text));
  }
}

// A program's own function as --function gives it: its text in the language, compiled.
const expression::Function& given(const expression::FunctionInfo& info) {
  static std::map<std::string_view, expression::Function> compiled;
  auto [at, added] = compiled.try_emplace(info.built_in);
  if (added) at->second = expression::compile(info.built_in, info.variables).function;
  return at->second;
}

// ---- integral: 2 steps, limits 0 and 1, accuracy 0: doubling to the stop at n = 16384 ----

template <class Number>
void integral_case(benchmark::State& state) {
  integral::Integration<Number> result{};
  for (auto _ : state) {
    result = integral::integrate(2, typed_as<Number>("0"), typed_as<Number>("1"), typed_as<Number>("0"));
    benchmark::DoNotOptimize(result);
  }
  state.counters["steps"] = result.steps;
}

void integral_case_given(benchmark::State& state) {
  const expression::Function& f = given(integral::texts.function);
  integral::Integration<Real> result{};
  for (auto _ : state) {
    result = integral::integrate(2, typed("0"), typed("1"), typed("0"), integral::NoComparisonReport{},
                                 [&f](Real x) { return f(x); });
    benchmark::DoNotOptimize(result);
  }
  state.counters["steps"] = result.steps;
}

// ---- odetable: left 0, right 20000, initial 1; print step 200 with step 0.01, or 0 with 0.5 ----

struct OdeCase {
  const char* print_step;
  const char* step;
};
constexpr OdeCase long_rows{"200", "0.01"};  // 20000 steps a row, 101 rows
constexpr OdeCase one_row{"0", "0.5"};       // print step 0: 65536 steps after the one row

template <class Number>
void odetable_case(benchmark::State& state, OdeCase c) {
  const Number step = typed_as<Number>(c.step);
  const odetable::Table<Number> table{typed_as<Number>("0"), typed_as<Number>("20000"), typed_as<Number>("1"), step,
                                      odetable::steps_per_row(typed_as<Number>(c.print_step), step)};
  odetable::TableRun run{};
  for (auto _ : state) {
    Number last_y{};
    run = odetable::euler_table(table, [&last_y](const odetable::EulerStep<Number>& point) {
      if (point.row) last_y = point.y;
    });
    benchmark::DoNotOptimize(last_y);
  }
  state.counters["rows"] = static_cast<double>(run.rows);
}

void odetable_case_given(benchmark::State& state, OdeCase c) {
  const expression::Function& f = given(odetable::texts.function);
  const Real step = typed(c.step);
  const odetable::Table<Real> table{typed("0"), typed("20000"), typed("1"), step,
                                    odetable::steps_per_row(typed(c.print_step), step)};
  odetable::TableRun run{};
  for (auto _ : state) {
    Real last_y{};
    run = odetable::euler_table(
        table, [&last_y](const odetable::EulerStep<Real>& point) {
          if (point.row) last_y = point.y;
        },
        [&f](Real x, Real y) { return f(x, y); });
    benchmark::DoNotOptimize(last_y);
  }
  state.counters["rows"] = static_cast<double>(run.rows);
}

// ---- linsolve: n = 10 converging slowly (spectral radius 0.999), eps 1e-9; n = 1000, eps 1e-6 ----

// The Jacobi matrix of 9.999·I − 0.999·J (J all ones) is 0.111·(J − I), whose largest eigenvalue
// is 0.999 (the all-ones direction); B = A·(1, ..., 1), so the solution is near 1 everywhere.
struct System {
  linsolve::Matrix<Real> A;
  linsolve::Vector<Real> B;
  Real eps;
};

System slow_system() {
  constexpr int n = 10;
  System s{linsolve::Matrix<Real>(n), linsolve::Vector<Real>(n), typed("1e-9")};
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) s.A(i, j) = i == j ? typed("9") : typed("-0.999");
    s.B[i] = typed("0.009");
  }
  return s;
}

// Off-diagonal elements uniform in (−1, 1) with 20 bits, each diagonal element the sum of its
// row's magnitudes plus 1: a few sweeps of a million multiply-adds each.
System large_system() {
  constexpr int n = 1000;
  System s{linsolve::Matrix<Real>(n), linsolve::Vector<Real>(n), typed("1e-6")};
  std::mt19937 random(5);
  std::uniform_int_distribution<std::int32_t> element(-(1 << 20) + 1, (1 << 20) - 1);
  const Real scale = Real(1 << 20);
  for (int i = 1; i <= n; ++i) {
    Real row_sum = Real(1);
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      s.A(i, j) = Real(element(random)) / scale;
      row_sum = row_sum + abs(s.A(i, j));
    }
    s.A(i, i) = row_sum;
    s.B[i] = Real(element(random)) / Real(1 << 10);
  }
  return s;
}

const System& system_of(int n) {
  static const System slow = slow_system();
  static const System large = large_system();
  return n == 10 ? slow : large;
}

// The system's elements as the run's number type.
template <class Number>
Number as(Real x) {
  if constexpr (std::is_same_v<Number, Real>) {
    return x;
  } else {
    return to_double(x);
  }
}

template <class Number>
void linsolve_case(benchmark::State& state, int n) {
  const System& s = system_of(n);
  linsolve::Matrix<Number> A(n);
  linsolve::Vector<Number> B(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = as<Number>(s.A(i, j));
    B[i] = as<Number>(s.B[i]);
  }
  linsolve::Vector<Number> x, x_prev;
  linsolve::Iteration iteration{};
  for (auto _ : state) {
    iteration = linsolve::simple_iteration(A, B, as<Number>(s.eps), x, x_prev);
    benchmark::DoNotOptimize(x[1]);
  }
  state.counters["sweeps"] = static_cast<double>(iteration.sweeps);
  state.counters["converged"] = iteration.status == linsolve::IterationStatus::converged;
}

// ---- chordroot: bounds -2e6 and 2e6, accuracy 1e-9: c creeps from 0, to the step cap ----

template <class Number>
void chordroot_case(benchmark::State& state) {
  chordroot::ChordRoot<Number> result{};
  for (auto _ : state) {
    result = chordroot::chord_iteration(typed_as<Number>("-2000000"), typed_as<Number>("2000000"),
                                        typed_as<Number>("1e-9"));
    benchmark::DoNotOptimize(result);
  }
  state.counters["steps"] = result.chord_steps;
}

void chordroot_case_given(benchmark::State& state) {
  const expression::Function& f = given(chordroot::texts.function);
  chordroot::ChordRoot<Real> result{};
  for (auto _ : state) {
    result = chordroot::chord_iteration(typed("-2000000"), typed("2000000"), typed("1e-9"), chordroot::NoChordStepReport{},
                                        [&f](Real x) { return f(x); });
    benchmark::DoNotOptimize(result);
  }
  state.counters["steps"] = result.chord_steps;
}

// Each case as the pair "case/Real" and "case/double", the names the tables below pair up.
template <class... Input>
void program_case(const std::string& name, void (*over_real)(benchmark::State&, Input...),
                  void (*over_double)(benchmark::State&, Input...), Input... input) {
  benchmark::RegisterBenchmark((name + "/Real").c_str(), over_real, input...)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/double").c_str(), over_double, input...)->Unit(benchmark::kMillisecond);
}

// The same case with the program's own function given: "case/function".
template <class... Input>
void function_case(const std::string& name, void (*with_function)(benchmark::State&, Input...), Input... input) {
  benchmark::RegisterBenchmark((name + "/function").c_str(), with_function, input...)->Unit(benchmark::kMillisecond);
}

void register_program_cases() {
  program_case("integral_2_0_1_eps0", integral_case<Real>, integral_case<double>);
  function_case("integral_2_0_1_eps0", integral_case_given);
  program_case("odetable_print200_step0.01", odetable_case<Real>, odetable_case<double>, long_rows);
  function_case("odetable_print200_step0.01", odetable_case_given, long_rows);
  program_case("odetable_print0_step0.5", odetable_case<Real>, odetable_case<double>, one_row);
  function_case("odetable_print0_step0.5", odetable_case_given, one_row);
  program_case("linsolve_n10_slow", linsolve_case<Real>, linsolve_case<double>, 10);
  program_case("linsolve_n1000", linsolve_case<Real>, linsolve_case<double>, 1000);
  program_case("chordroot_creeping", chordroot_case<Real>, chordroot_case<double>);
  function_case("chordroot_creeping", chordroot_case_given);
}

// The console report as usual, then the table of pairs: case, Real, double, ratio. With
// repetitions the medians are compared, otherwise the plain runs.
class PairReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      Time& time = times_[run.run_name.function_name];  // "case/Real" or "case/double"
      if (time.median && !median) continue;
      time = {run.GetAdjustedRealTime(), median};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    table("double ms", "/double", false);     // how much slower Real is
    table("--function ms", "/function", true);  // how much slower the function given is
  }

 private:
  // Each case's Real time beside its time under `suffix`, and the ratio of the two.
  void table(const char* heading, const std::string& suffix, bool other_over_real) const {
    std::printf("\n%-30s %12s %14s %8s\n", "case", "Real ms", heading, "ratio");
    for (const auto& [name, real] : times_) {
      const auto slash = name.rfind("/Real");
      if (slash == std::string::npos || slash + 5 != name.size()) continue;
      const std::string name_of_case = name.substr(0, slash);
      const auto other = times_.find(name_of_case + suffix);
      if (other == times_.end()) continue;
      const double ratio = other_over_real ? other->second.milliseconds / real.milliseconds
                                           : real.milliseconds / other->second.milliseconds;
      std::printf("%-30s %12.3f %14.3f %8.2f\n", name_of_case.c_str(), real.milliseconds, other->second.milliseconds, ratio);
    }
  }

  struct Time {
    double milliseconds = 0;
    bool median = false;
  };
  std::map<std::string, Time> times_;
};

}  // namespace

int main(int argc, char** argv) {
  register_program_cases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
