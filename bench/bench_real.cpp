// Real + - * /, the cosine and the other functions beside hardware double (the host's maths
// library for the functions) and beside MPFR at 40 bits (MPFR_RNDN, the exponent range left at
// MPFR's default).
//
// latency:    a dependent chain, x = x op operand[i]; the operands keep x near 1 (each value is
//             followed by its negation for + and -, by its reciprocal for * and /).
// throughput: independent operations over 2^18 precomputed pairs, so that the branch predictor
//             cannot learn them; each result is kept (DoNotOptimize), which also keeps double scalar.
// The cosine chain is x = cos(x + operand[i]): its latency includes one addition. So are those of
// sqrt, ln, sin, tan and atan; exp's is x = exp(operand[i] - x), one subtraction. Their operands,
// and the arguments of their throughput: sqrt 2^-20 .. 2^20 (positive), exp -20 .. 3 (so that
// the chain's arguments stay in -40 .. 3), ln 2 .. 2^30, sin and tan |c| in 2^-6 .. 2^6 and
// 2^-6 .. 2, atan |c| in 2^-20 .. 2^20.
// Two chains as the programs have them:
// running_sum: s = a[i] * x[i] + s, products of similar size (|a|, |x| in [1, 2), the product's
//              sign against the sum's, so that s stays below 4), as in the sums of linsolve's rows;
// step_sum:    x = x + h from 0 to 20 000 with h = 0.01, as the steps of odetable and integral:
//              h lies 11 to 21 binades below x, so every Real step truncates h first.
// shortest:    the shortest decimal of a Real, by the 128-bit path and by the big-integer one,
//              as strings, and written into a buffer as a trace writes every number, over the
//              same 4096 Reals near 1 (2^-20 .. 2^20) and over the whole range.
//
//   bench_real --benchmark_min_time=0.2   (pin it with taskset -c N for steadier numbers)

#include <benchmark/benchmark.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "real/real.h"
#include "real/real_cos.h"
#include "real/real_functions.h"
#include "real/real_shortest.h"

namespace {

using real::Real;

constexpr std::size_t pair_count = std::size_t{1} << 18;
constexpr mpfr_prec_t precision = 40;

double to_double(Real x) {
  const Real::Fields f = x.fields();
  const double magnitude = std::ldexp(static_cast<double>(f.significand), f.exponent);
  return f.negative ? -magnitude : magnitude;
}

// Random Reals of magnitude 2^low .. 2^high, random signs.
std::vector<Real> random_reals(std::mt19937_64& random, std::size_t count, int low, int high) {
  std::vector<Real> values(count);
  for (auto& v : values) {
    const int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    const std::uint64_t significand = (random() & Real::fraction_mask) | Real::hidden_bit;
    v = Real::from_fields(random() & 1, exponent - Real::fraction_bits, significand);
  }
  return values;
}

// The same values for all three kinds of number.
struct Values {
  std::vector<Real> reals;
  std::vector<double> doubles;
  std::vector<__mpfr_struct> mpfrs;  // mpfr_t is an array type

  explicit Values(std::vector<Real> values) : reals(std::move(values)), doubles(reals.size()), mpfrs(reals.size()) {
    for (std::size_t i = 0; i < reals.size(); ++i) {
      doubles[i] = to_double(reals[i]);
      mpfr_init2(&mpfrs[i], precision);
      mpfr_set_d(&mpfrs[i], doubles[i], MPFR_RNDN);
    }
  }
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;
  ~Values() {
    for (auto& m : mpfrs) mpfr_clear(&m);
  }
};

enum class Op { add, sub, mul, div };

// The chain operands: v, -v, w, -w, ... for + and -; v, 1/v, ... for * and /.
const Values& chain_operands(Op op) {
  static const Values sums = [] {
    std::mt19937_64 random(11);
    std::vector<Real> v = random_reals(random, pair_count, -4, 4);
    for (std::size_t i = 1; i < v.size(); i += 2) v[i] = -v[i - 1];
    return Values(std::move(v));
  }();
  static const Values products = [] {
    std::mt19937_64 random(12);
    std::vector<Real> v = random_reals(random, pair_count, -4, 4);
    for (std::size_t i = 1; i < v.size(); i += 2) v[i] = Real(1) / v[i - 1];
    return Values(std::move(v));
  }();
  return op == Op::add || op == Op::sub ? sums : products;
}

// Independent pairs: magnitudes 2^-20 .. 2^20, exponent differences up to 40.
const Values& first_operands() {
  static const Values values = [] {
    std::mt19937_64 random(13);
    return Values(random_reals(random, pair_count, -20, 20));
  }();
  return values;
}
const Values& second_operands() {
  static const Values values = [] {
    std::mt19937_64 random(14);
    return Values(random_reals(random, pair_count, -20, 20));
  }();
  return values;
}

// Cosine arguments: |x| up to 2^6, and the chain's offsets.
const Values& cos_arguments() {
  static const Values values = [] {
    std::mt19937_64 random(15);
    return Values(random_reals(random, pair_count, -6, 6));
  }();
  return values;
}

// Each benchmark reports the time per operation as "per_op" (seconds, so "7.5n" is 7.5 ns).
void count_operations(benchmark::State& state, std::size_t per_iteration) {
  const auto operations = static_cast<double>(state.iterations()) * static_cast<double>(per_iteration);
  state.counters["per_op"] = benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class T>
T apply(Op op, T a, T b) {
  switch (op) {
    case Op::add: return a + b;
    case Op::sub: return a - b;
    case Op::mul: return a * b;
    case Op::div: return a / b;
  }
  return a;
}

using MpfrOp = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
MpfrOp mpfr_function(Op op) {
  switch (op) {
    case Op::add: return mpfr_add;
    case Op::sub: return mpfr_sub;
    case Op::mul: return mpfr_mul;
    case Op::div: return mpfr_div;
  }
  return mpfr_add;
}

template <class T>
const std::vector<T>& values_of(const Values& v) {
  if constexpr (std::is_same_v<T, Real>) return v.reals;
  else return v.doubles;
}

template <class T, Op op>
void latency(benchmark::State& state) {
  const std::vector<T>& operands = values_of<T>(chain_operands(op));
  T x = T(3) / T(2);
  for (auto _ : state) {
    for (const T& b : operands) x = apply(op, x, b);
  }
  benchmark::DoNotOptimize(x);
  count_operations(state, operands.size());
}

template <class T, Op op>
void throughput(benchmark::State& state) {
  const std::vector<T>& a = values_of<T>(first_operands());
  const std::vector<T>& b = values_of<T>(second_operands());
  for (auto _ : state) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      T r = apply(op, a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  count_operations(state, a.size());
}

template <Op op>
void mpfr_latency(benchmark::State& state) {
  const Values& operands = chain_operands(op);
  const MpfrOp f = mpfr_function(op);
  mpfr_t x;
  mpfr_init2(x, precision);
  mpfr_set_d(x, 1.5, MPFR_RNDN);
  for (auto _ : state) {
    for (const auto& b : operands.mpfrs) f(x, x, &b, MPFR_RNDN);
  }
  benchmark::DoNotOptimize(mpfr_get_d(x, MPFR_RNDN));
  mpfr_clear(x);
  count_operations(state, operands.mpfrs.size());
}

template <Op op>
void mpfr_throughput(benchmark::State& state) {
  const Values& a = first_operands();
  const Values& b = second_operands();
  const MpfrOp f = mpfr_function(op);
  std::vector<__mpfr_struct> results(a.mpfrs.size());
  for (auto& r : results) mpfr_init2(&r, precision);
  for (auto _ : state) {
    for (std::size_t i = 0; i < results.size(); ++i) f(&results[i], &a.mpfrs[i], &b.mpfrs[i], MPFR_RNDN);
    benchmark::ClobberMemory();
  }
  for (auto& r : results) mpfr_clear(&r);
  count_operations(state, a.mpfrs.size());
}

Real cosine(Real x) { return real::cos(x); }
double cosine(double x) { return std::cos(x); }

template <class T>
void cos_latency(benchmark::State& state) {
  const std::vector<T>& offsets = values_of<T>(cos_arguments());
  T x = T(0);
  for (auto _ : state) {
    for (const T& c : offsets) x = cosine(x + c);
  }
  benchmark::DoNotOptimize(x);
  count_operations(state, offsets.size());
}

template <class T>
void cos_throughput(benchmark::State& state) {
  const std::vector<T>& arguments = values_of<T>(cos_arguments());
  for (auto _ : state) {
    for (const T& x : arguments) {
      T r = cosine(x);
      benchmark::DoNotOptimize(r);
    }
  }
  count_operations(state, arguments.size());
}

// The operands of the running sum: |a|, |x| in [1, 2), a's sign chosen against the sum so far,
// so that the sum stays below 4 in magnitude, of the products' size.
const Values& product_factors(int which) {
  static const std::pair<Values, Values> factors = [] {
    std::mt19937_64 random(16);
    std::vector<Real> a = random_reals(random, pair_count, 0, 0);
    std::vector<Real> x = random_reals(random, pair_count, 0, 0);
    Real s;
    for (std::size_t i = 0; i < a.size(); ++i) {
      x[i] = abs(x[i]);
      a[i] = s.is_negative() ? abs(a[i]) : -abs(a[i]);
      s = a[i] * x[i] + s;
    }
    return std::pair<Values, Values>(std::piecewise_construct, std::forward_as_tuple(std::move(a)),
                                     std::forward_as_tuple(std::move(x)));
  }();
  return which == 0 ? factors.first : factors.second;
}

template <class T>
void running_sum(benchmark::State& state) {
  const std::vector<T>& a = values_of<T>(product_factors(0));
  const std::vector<T>& x = values_of<T>(product_factors(1));
  T s = T(0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < a.size(); ++i) s = a[i] * x[i] + s;
  }
  benchmark::DoNotOptimize(s);
  count_operations(state, a.size());
}

template <class T>
T hundredth() {
  if constexpr (std::is_same_v<T, Real>) return Real::ratio(1, 100);
  else return to_double(Real::ratio(1, 100));
}

template <class T>
void step_sum(benchmark::State& state) {
  const T h = hundredth<T>();
  const T end = T(20000);
  std::size_t steps = 0;
  for (auto _ : state) {
    T x = T(0);
    benchmark::DoNotOptimize(x);
    for (; x < end; ++steps) x = x + h;
    benchmark::DoNotOptimize(x);
  }
  count_operations(state, steps / std::max<std::size_t>(state.iterations(), 1));
}

void mpfr_cos_latency(benchmark::State& state) {
  const Values& offsets = cos_arguments();
  mpfr_t x;
  mpfr_init2(x, precision);
  mpfr_set_zero(x, 1);
  for (auto _ : state) {
    for (const auto& c : offsets.mpfrs) {
      mpfr_add(x, x, &c, MPFR_RNDN);
      mpfr_cos(x, x, MPFR_RNDN);
    }
  }
  benchmark::DoNotOptimize(mpfr_get_d(x, MPFR_RNDN));
  mpfr_clear(x);
  count_operations(state, offsets.mpfrs.size());
}

void mpfr_cos_throughput(benchmark::State& state) {
  const Values& arguments = cos_arguments();
  mpfr_t r;
  mpfr_init2(r, precision);
  for (auto _ : state) {
    for (const auto& x : arguments.mpfrs) {
      mpfr_cos(r, &x, MPFR_RNDN);
      benchmark::ClobberMemory();
    }
  }
  mpfr_clear(r);
  count_operations(state, arguments.mpfrs.size());
}

enum class Function { sqrt, exp, ln, sin, tan, atan };

const Values& function_arguments(Function f) {
  const auto make = [](std::uint64_t seed, int low, int high, bool positive) {
    std::mt19937_64 random(seed);
    std::vector<Real> v = random_reals(random, pair_count, low, high);
    if (positive) {
      for (auto& x : v) x = abs(x);
    }
    return v;
  };
  static const Values sqrt_values(make(21, -20, 20, true));
  static const Values exp_values = [] {
    std::mt19937_64 random(22);
    std::vector<Real> v(pair_count);
    std::uniform_int_distribution<std::int64_t> grid(-20 * (std::int64_t{1} << 34), 3 * (std::int64_t{1} << 34));
    for (auto& x : v) x = Real(static_cast<std::int32_t>(grid(random) >> 20)) / Real(1 << 14);
    return Values(std::move(v));
  }();
  static const Values ln_values(make(23, 1, 30, true));
  static const Values sin_values(make(24, -6, 6, false));
  static const Values tan_values(make(25, -6, 1, false));
  static const Values atan_values(make(26, -20, 20, false));
  switch (f) {
    case Function::sqrt: return sqrt_values;
    case Function::exp: return exp_values;
    case Function::ln: return ln_values;
    case Function::sin: return sin_values;
    case Function::tan: return tan_values;
    case Function::atan: return atan_values;
  }
  return sqrt_values;
}

template <Function f>
Real apply(Real x) {
  if constexpr (f == Function::sqrt) return real::sqrt(x);
  if constexpr (f == Function::exp) return real::exp(x);
  if constexpr (f == Function::ln) return real::ln(x);
  if constexpr (f == Function::sin) return real::sin(x);
  if constexpr (f == Function::tan) return real::tan(x);
  if constexpr (f == Function::atan) return real::atan(x);
}

template <Function f>
double apply(double x) {
  if constexpr (f == Function::sqrt) return std::sqrt(x);
  if constexpr (f == Function::exp) return std::exp(x);
  if constexpr (f == Function::ln) return std::log(x);
  if constexpr (f == Function::sin) return std::sin(x);
  if constexpr (f == Function::tan) return std::tan(x);
  if constexpr (f == Function::atan) return std::atan(x);
}

template <Function f>
int apply_mpfr(mpfr_ptr result, mpfr_srcptr x) {
  if constexpr (f == Function::sqrt) return mpfr_sqrt(result, x, MPFR_RNDN);
  if constexpr (f == Function::exp) return mpfr_exp(result, x, MPFR_RNDN);
  if constexpr (f == Function::ln) return mpfr_log(result, x, MPFR_RNDN);
  if constexpr (f == Function::sin) return mpfr_sin(result, x, MPFR_RNDN);
  if constexpr (f == Function::tan) return mpfr_tan(result, x, MPFR_RNDN);
  if constexpr (f == Function::atan) return mpfr_atan(result, x, MPFR_RNDN);
}

template <class T, Function f>
void function_latency(benchmark::State& state) {
  const std::vector<T>& offsets = values_of<T>(function_arguments(f));
  T x = T(0);
  for (auto _ : state) {
    for (const T& c : offsets) x = apply<f>(f == Function::exp ? c - x : x + c);
  }
  benchmark::DoNotOptimize(x);
  count_operations(state, offsets.size());
}

template <class T, Function f>
void function_throughput(benchmark::State& state) {
  const std::vector<T>& arguments = values_of<T>(function_arguments(f));
  for (auto _ : state) {
    for (const T& x : arguments) {
      T r = apply<f>(x);
      benchmark::DoNotOptimize(r);
    }
  }
  count_operations(state, arguments.size());
}

// MPFR's runs take the first quarter of the values: their memory (a 32-byte struct and a limb
// each) is then about that of all the Reals, and at a microsecond a call the smoke run stays short.
constexpr std::size_t mpfr_count = pair_count / 4;

template <Function f>
void mpfr_function_latency(benchmark::State& state) {
  const std::span<const __mpfr_struct> offsets(function_arguments(f).mpfrs.data(), mpfr_count);
  mpfr_t x;
  mpfr_init2(x, precision);
  mpfr_set_zero(x, 1);
  for (auto _ : state) {
    for (const auto& c : offsets) {
      if (f == Function::exp) {
        mpfr_sub(x, &c, x, MPFR_RNDN);
      } else {
        mpfr_add(x, x, &c, MPFR_RNDN);
      }
      apply_mpfr<f>(x, x);
    }
  }
  benchmark::DoNotOptimize(mpfr_get_d(x, MPFR_RNDN));
  mpfr_clear(x);
  count_operations(state, offsets.size());
}

template <Function f>
void mpfr_function_throughput(benchmark::State& state) {
  const std::span<const __mpfr_struct> arguments(function_arguments(f).mpfrs.data(), mpfr_count);
  mpfr_t r;
  mpfr_init2(r, precision);
  for (auto _ : state) {
    for (const auto& x : arguments) {
      apply_mpfr<f>(r, &x);
      benchmark::ClobberMemory();
    }
  }
  mpfr_clear(r);
  count_operations(state, arguments.size());
}

// The programs' numbers (2^-20 .. 2^20), or any Real (2^-128 .. 2^126).
const std::vector<Real>& shortest_arguments(bool whole_range) {
  static const std::vector<Real> near_one = [] {
    std::mt19937_64 random(23);
    return random_reals(random, 4096, -20, 20);
  }();
  static const std::vector<Real> any = [] {
    std::mt19937_64 random(24);
    return random_reals(random, 4096, -128, 126);
  }();
  return whole_range ? any : near_one;
}

template <std::string (*shortest)(Real)>
void shortest_decimal(benchmark::State& state) {
  const std::vector<Real>& values = shortest_arguments(state.range(0) != 0);
  for (auto _ : state) {
    for (const Real x : values) benchmark::DoNotOptimize(shortest(x));
  }
  count_operations(state, values.size());
}

// Written into one buffer, nothing allocated: as a trace's row takes its numbers.
void shortest_into_buffer(benchmark::State& state) {
  const std::vector<Real>& values = shortest_arguments(state.range(0) != 0);
  char text[real::shortest_decimal_room];
  for (auto _ : state) {
    for (const Real x : values) {
      benchmark::DoNotOptimize(real::write_shortest_decimal(text, x));
      benchmark::ClobberMemory();
    }
  }
  count_operations(state, values.size());
}

#define REAL_BENCHMARKS(op)                                                      \
  BENCHMARK(latency<Real, Op::op>)->Name("latency/" #op "/Real");                \
  BENCHMARK(latency<double, Op::op>)->Name("latency/" #op "/double");            \
  BENCHMARK(mpfr_latency<Op::op>)->Name("latency/" #op "/mpfr40");               \
  BENCHMARK(throughput<Real, Op::op>)->Name("throughput/" #op "/Real");          \
  BENCHMARK(throughput<double, Op::op>)->Name("throughput/" #op "/double");      \
  BENCHMARK(mpfr_throughput<Op::op>)->Name("throughput/" #op "/mpfr40");

REAL_BENCHMARKS(add)
REAL_BENCHMARKS(sub)
REAL_BENCHMARKS(mul)
REAL_BENCHMARKS(div)

BENCHMARK(running_sum<Real>)->Name("chain/running_sum/Real");
BENCHMARK(running_sum<double>)->Name("chain/running_sum/double");
BENCHMARK(step_sum<Real>)->Name("chain/step_sum/Real");
BENCHMARK(step_sum<double>)->Name("chain/step_sum/double");

BENCHMARK(cos_latency<Real>)->Name("latency/cos/Real");
BENCHMARK(cos_latency<double>)->Name("latency/cos/double");
BENCHMARK(mpfr_cos_latency)->Name("latency/cos/mpfr40");
BENCHMARK(cos_throughput<Real>)->Name("throughput/cos/Real");
BENCHMARK(cos_throughput<double>)->Name("throughput/cos/double");
BENCHMARK(mpfr_cos_throughput)->Name("throughput/cos/mpfr40");

#define FUNCTION_BENCHMARKS(f)                                                                 \
  BENCHMARK(function_latency<Real, Function::f>)->Name("latency/" #f "/Real");                 \
  BENCHMARK(function_latency<double, Function::f>)->Name("latency/" #f "/double");             \
  BENCHMARK(mpfr_function_latency<Function::f>)->Name("latency/" #f "/mpfr40");                \
  BENCHMARK(function_throughput<Real, Function::f>)->Name("throughput/" #f "/Real");           \
  BENCHMARK(function_throughput<double, Function::f>)->Name("throughput/" #f "/double");       \
  BENCHMARK(mpfr_function_throughput<Function::f>)->Name("throughput/" #f "/mpfr40");

FUNCTION_BENCHMARKS(sqrt)
FUNCTION_BENCHMARKS(exp)
FUNCTION_BENCHMARKS(ln)
FUNCTION_BENCHMARKS(sin)
FUNCTION_BENCHMARKS(tan)
FUNCTION_BENCHMARKS(atan)

BENCHMARK(shortest_decimal<real::shortest_decimal>)->Name("shortest/128-bit")->ArgName("whole_range")->Arg(0)->Arg(1);
BENCHMARK(shortest_decimal<real::shortest_decimal_by_big_integer>)->Name("shortest/big-integer")->ArgName("whole_range")->Arg(0)->Arg(1);
BENCHMARK(shortest_into_buffer)->Name("shortest/into-buffer")->ArgName("whole_range")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
