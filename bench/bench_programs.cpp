// The programs' heavy cases, each through the program's own computing routine (Real) beside the
// same loop written over double, which is kept here for comparison only. The inputs are the
// Reals that the programs would read, converted exactly to double, so both loops start alike.
//
// After the runs a table gives each case's Real time, double time and their ratio (medians of
// the repetitions when --benchmark_repetitions is given, otherwise the single mean):
//
//   bench_programs --benchmark_repetitions=5   (pin it with taskset -c N for steadier numbers)
//
// Each case reports what it computed ("steps", "sweeps", ...) so that a reader can see that the
// two versions did the same amount of work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "chordroot.h"
#include "integral.h"
#include "odetable.h"
#include "real.h"
#include "real_text.h"
#include "simple_iteration.h"

namespace {

using rt::Real;

Real typed(const char* text) { return *rt::parse_real(text); }

using std::abs;

double to_double(Real x) {
  const Real::Fields f = x.fields();
  const double magnitude = std::ldexp(static_cast<double>(f.significand), f.exponent);
  return f.negative ? -magnitude : magnitude;
}

// ---- integral: 2 steps, limits 0 and 1, accuracy 0: doubling to the stop at n = 16384 ----

namespace over_double {

double integrand(double x) { return 1.0 / (x + std::cos(x)); }

double simpson_sum(double a, double b, std::int16_t n) {
  const double h = (b - a) / n;
  double node_sum = 0;
  double x = a + h;
  const auto last_node = static_cast<std::int16_t>(n - 1);
  for (std::int16_t i = 1; i <= last_node; i = static_cast<std::int16_t>(i + 1)) {
    node_sum = node_sum + integrand(x);
    x = x + h;
    if (i == last_node) break;
  }
  double midpoint_sum = 0;
  x = ((a + a) + h) / 2;
  for (std::int16_t i = 1; i <= n; i = static_cast<std::int16_t>(i + 1)) {
    midpoint_sum = midpoint_sum + integrand(x);
    x = x + h;
    if (i == n) break;
  }
  const double total = ((integrand(a) + integrand(b)) + 2 * node_sum) + 4 * midpoint_sum;
  return (h / 6) * total;
}

constexpr bool can_double(std::int16_t n) { return n >= -16384 && n <= 16383; }

std::int16_t integrate(std::int16_t m, double a, double b, double eps, double& sum) {
  const double one_fifteenth = to_double(Real::ratio(1, 15));
  std::int16_t n = m;
  while (true) {
    const double s1 = simpson_sum(a, b, n);
    const double s2 = simpson_sum(a, b, static_cast<std::int16_t>(2 * n));
    n = static_cast<std::int16_t>(2 * n);
    if (std::fabs(s1 - s2) * one_fifteenth < eps || !can_double(n)) break;
  }
  n = static_cast<std::int16_t>(n / 2);
  sum = simpson_sum(a, b, n);
  return n;
}

}  // namespace over_double

void integral_real(benchmark::State& state) {
  integral::Integration result{};
  for (auto _ : state) {
    result = integral::integrate(2, typed("0"), typed("1"), typed("0"));
    benchmark::DoNotOptimize(result);
  }
  state.counters["steps"] = result.steps;
}

void integral_double(benchmark::State& state) {
  std::int16_t steps = 0;
  for (auto _ : state) {
    double sum = 0;
    steps = over_double::integrate(2, to_double(typed("0")), to_double(typed("1")), to_double(typed("0")), sum);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["steps"] = steps;
}

// ---- odetable: left 0, right 20000, initial 1; print step 200 with step 0.01, or 0 with 0.5 ----

namespace over_double {

double slope(double x, double y) {
  const double c = (y * y) * y;
  const double d = x * x + c;
  const double n = y * y + x;
  return n / d;
}

struct TableRun {
  std::int64_t rows = 0;
  double last_y = 0;
};

TableRun euler_table(double left_bound, double right_bound, double initial_y, double step, std::int16_t steps_per_row) {
  TableRun run;
  double x = left_bound;
  double y = initial_y;
  const double limit = step / 2 + right_bound;
  while (x <= limit) {
    std::int16_t step_index = 0;
    const double row_x = x;
    ++run.rows;
    run.last_y = y;
    do {
      const double next_y = slope(x, y) * step + y;
      x = x + step;
      y = next_y;
      step_index = static_cast<std::int16_t>(step_index + 1);
    } while (step_index != steps_per_row);
    if (!(x > row_x)) break;
  }
  return run;
}

}  // namespace over_double

struct OdeCase {
  const char* print_step;
  const char* step;
};
constexpr OdeCase long_rows{"200", "0.01"};  // 20000 steps a row, 101 rows
constexpr OdeCase one_row{"0", "0.5"};       // print step 0: 65536 steps after the one row

void odetable_real(benchmark::State& state, OdeCase c) {
  const odetable::Table table{typed("0"), typed("20000"), typed("1"), typed(c.step),
                              odetable::steps_per_row(typed(c.print_step), typed(c.step))};
  std::int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    Real last_y;
    odetable::euler_table(table, [&](Real, Real y) {
      ++rows;
      last_y = y;
    });
    benchmark::DoNotOptimize(last_y);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void odetable_double(benchmark::State& state, OdeCase c) {
  const std::int16_t per_row = odetable::steps_per_row(typed(c.print_step), typed(c.step));
  over_double::TableRun run;
  for (auto _ : state) {
    run = over_double::euler_table(to_double(typed("0")), to_double(typed("20000")), to_double(typed("1")),
                                   to_double(typed(c.step)), per_row);
    benchmark::DoNotOptimize(run);
  }
  state.counters["rows"] = static_cast<double>(run.rows);
}

// ---- linsolve: n = 10 converging slowly (spectral radius 0.999), eps 1e-9; n = 1000, eps 1e-6 ----

// The Jacobi matrix of 9.999·I − 0.999·J (J all ones) is 0.111·(J − I), whose largest eigenvalue
// is 0.999 (the all-ones direction); B = A·(1, ..., 1), so the solution is near 1 everywhere.
struct System {
  int n;
  linsolve::Matrix A;
  linsolve::Vector B;
  Real eps;
};

System slow_system() {
  System s{10, linsolve::Matrix(10), linsolve::Vector(10), typed("1e-9")};
  for (int i = 1; i <= s.n; ++i) {
    for (int j = 1; j <= s.n; ++j) s.A(i, j) = i == j ? typed("9") : typed("-0.999");
    s.B[i] = typed("0.009");
  }
  return s;
}

// Off-diagonal elements uniform in (−1, 1) with 20 bits, each diagonal element the sum of its
// row's magnitudes plus 1: a few sweeps of a million multiply-adds each.
System large_system() {
  constexpr int n = 1000;
  System s{n, linsolve::Matrix(n), linsolve::Vector(n), typed("1e-6")};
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

namespace over_double {

// The same sweeps, row-major storage, the same stop test and sweep cap; the sweep count. Over
// Real too, outside the timing, only to count the program's sweeps (rounding decides them).
template <class T>
std::int64_t simple_iteration(int n, const std::vector<T>& A, const std::vector<T>& B, T eps, std::vector<T>& x,
                              std::vector<T>& x_prev) {
  const auto a = [&](int i, int j) { return A[static_cast<std::size_t>((i - 1) * n + (j - 1))]; };
  x.assign(static_cast<std::size_t>(n) + 1, T(0));
  x_prev.assign(static_cast<std::size_t>(n) + 1, T(0));
  for (int i = 1; i <= n; ++i) x[i] = B[i] / a(i, i);
  const std::int64_t cap = linsolve::sweep_cap(n);
  for (std::int64_t sweep = 1;; ++sweep) {
    for (int i = 1; i <= n; ++i) x_prev[i] = x[i];
    for (int i = 1; i <= n; ++i) {
      T S = T(0);
      for (int j = 1; j <= n; ++j) {
        if (j != i) S = a(i, j) * x_prev[j] + S;
      }
      x[i] = (B[i] - S) / a(i, i);
    }
    bool passed = true;
    for (int i = 1; i <= n && passed; ++i) passed = abs(x[i] - x_prev[i]) < eps;
    if (passed || x == x_prev || sweep == cap) return sweep;
  }
}

}  // namespace over_double

// Row-major copies of the system's elements, as Real or as double.
template <class T>
void flatten(const System& s, std::vector<T>& A, std::vector<T>& B) {
  const auto convert = [](Real r) {
    if constexpr (std::is_same_v<T, Real>) return r;
    else return to_double(r);
  };
  A.assign(static_cast<std::size_t>(s.n) * static_cast<std::size_t>(s.n), T(0));
  B.assign(static_cast<std::size_t>(s.n) + 1, T(0));
  for (int i = 1; i <= s.n; ++i) {
    for (int j = 1; j <= s.n; ++j) A[static_cast<std::size_t>((i - 1) * s.n + (j - 1))] = convert(s.A(i, j));
    B[i] = convert(s.B[i]);
  }
}

void linsolve_real(benchmark::State& state, int n) {
  const System& s = system_of(n);
  linsolve::Vector x;
  linsolve::Vector x_prev;
  linsolve::IterationStatus status{};
  for (auto _ : state) {
    status = linsolve::simple_iteration(s.n, s.A, s.B, s.eps, x, x_prev);
    benchmark::DoNotOptimize(x[1]);
  }
  std::vector<Real> A, B, rx, rx_prev;
  flatten(s, A, B);
  state.counters["sweeps"] = static_cast<double>(over_double::simple_iteration(n, A, B, s.eps, rx, rx_prev));
  state.counters["converged"] = status == linsolve::IterationStatus::converged;
}

void linsolve_double(benchmark::State& state, int n) {
  const System& s = system_of(n);
  std::vector<double> A, B, x, x_prev;
  flatten(s, A, B);
  std::int64_t sweeps = 0;
  for (auto _ : state) {
    sweeps = over_double::simple_iteration(n, A, B, to_double(s.eps), x, x_prev);
    benchmark::DoNotOptimize(x[1]);
  }
  state.counters["sweeps"] = static_cast<double>(sweeps);
}

// ---- chordroot: bounds -2e6 and 2e6, accuracy 1e-9: c creeps from 0, to the step cap ----

namespace over_double {

double f(double x) {
  static const double seven_point_one = to_double(Real::ratio(71, 10));
  return ((x * x) * x - seven_point_one * x) + 6.25;
}

std::int32_t chord_iteration(double a, double b, double eps, double& c) {
  c = 0;
  std::int32_t steps = 0;
  while (true) {
    const double previous = c;
    const double fa = f(a);
    double fb = f(b);
    c = (fb * a - fa * b) / (fb - fa);
    ++steps;
    const double fc = f(c);
    if (fa * fc < 0) {
      b = c;
      fb = fc;
    }
    if (fc * fb < 0) a = c;
    if (std::fabs(fc) <= eps) return steps;
    if ((steps > 1 && c == previous) || steps == chordroot::max_chord_steps) return steps;
  }
}

}  // namespace over_double

void chordroot_real(benchmark::State& state) {
  chordroot::ChordRoot result{};
  for (auto _ : state) {
    result = chordroot::chord_iteration(typed("-2000000"), typed("2000000"), typed("1e-9"));
    benchmark::DoNotOptimize(result);
  }
  state.counters["steps"] = result.chord_steps;
}

void chordroot_double(benchmark::State& state) {
  std::int32_t steps = 0;
  for (auto _ : state) {
    double c = 0;
    steps = over_double::chord_iteration(to_double(typed("-2000000")), to_double(typed("2000000")),
                                         to_double(typed("1e-9")), c);
    benchmark::DoNotOptimize(c);
  }
  state.counters["steps"] = steps;
}

// Each case as the pair "case/Real" and "case/double", the names the table below pairs up.
#define PROGRAM_CASE(name, real, dbl)                                               \
  BENCHMARK(real)->Name(#name "/Real")->Unit(benchmark::kMillisecond);             \
  BENCHMARK(dbl)->Name(#name "/double")->Unit(benchmark::kMillisecond);
#define PROGRAM_CASE_OF(name, real, dbl, input)                                     \
  BENCHMARK_CAPTURE(real, name, input)->Name(#name "/Real")->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(dbl, name, input)->Name(#name "/double")->Unit(benchmark::kMillisecond);

PROGRAM_CASE(integral_2_0_1_eps0, integral_real, integral_double)
PROGRAM_CASE_OF(odetable_print200_step0.01, odetable_real, odetable_double, long_rows)
PROGRAM_CASE_OF(odetable_print0_step0.5, odetable_real, odetable_double, one_row)
PROGRAM_CASE_OF(linsolve_n10_slow, linsolve_real, linsolve_double, 10)
PROGRAM_CASE_OF(linsolve_n1000, linsolve_real, linsolve_double, 1000)
PROGRAM_CASE(chordroot_creeping, chordroot_real, chordroot_double)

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
    std::printf("\n%-30s %12s %12s %8s\n", "case", "Real ms", "double ms", "ratio");
    for (const auto& [name, real] : times_) {
      const auto slash = name.rfind("/Real");
      if (slash == std::string::npos || slash + 5 != name.size()) continue;
      const std::string name_of_case = name.substr(0, slash);
      const auto dbl = times_.find(name_of_case + "/double");
      if (dbl == times_.end()) continue;
      std::printf("%-30s %12.3f %12.3f %8.2f\n", name_of_case.c_str(), real.milliseconds, dbl->second.milliseconds,
                  real.milliseconds / dbl->second.milliseconds);
    }
  }

 private:
  struct Time {
    double milliseconds = 0;
    bool median = false;
  };
  std::map<std::string, Time> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
