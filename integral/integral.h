#pragma once
// integral: the definite integral of f(x) = 1 / (x + cos x), or of an integrand given, by the
// composite Simpson rule, the step count doubled until Runge's estimate |S(n) - S(2n)| / 15 falls
// below the accuracy. Written over the number type: real::Real in the program, double in the
// benchmark.

#include <cmath>
#include <cstdint>

#include "real/real.h"
#include "real/real_cos.h"

namespace integral {

using real::Real;

// The integrand: cos x, then x + cos x, then 1 divided by that sum.
template <class Number>
Number f(Number x) {
  using std::cos;  // real::cos for a Real, found beside it
  return Number(1) / (x + cos(x));
}

// The program's own integrand as the methods take it, so that a run without another one is
// the plain call of f.
struct BuiltIn {
  template <class Number>
  Number operator()(Number x) const {
    return f(x);
  }
};

// The composite Simpson sum with n steps over [a, b] of the integrand `f`. The count is a
// signed 16-bit number: a negative n gives a negative step and empty loops, 0 divides by zero
// (runtime error 200 for a Real).
template <class Number, class F = BuiltIn>
Number simpson_sum(Number a, Number b, std::int16_t n, const F& f = {}) {
  const Number h = (b - a) / Number(n);

  // Interior nodes, reached by repeated addition of h. The bound wraps like every 16-bit
  // expression (n = -32768 gives 32767 passes); the counter stops at the bound, never past it.
  Number node_sum{};
  Number x = a + h;
  const auto last_node = static_cast<std::int16_t>(n - 1);
  for (std::int16_t i = 1; i <= last_node; i = static_cast<std::int16_t>(i + 1)) {
    node_sum = node_sum + f(x);
    x = x + h;
    if (i == last_node) break;
  }

  Number midpoint_sum{};
  x = ((a + a) + h) / Number(2);
  for (std::int16_t i = 1; i <= n; i = static_cast<std::int16_t>(i + 1)) {
    midpoint_sum = midpoint_sum + f(x);
    x = x + h;
    if (i == n) break;
  }

  const Number total = ((f(a) + f(b)) + Number(2) * node_sum) + Number(4) * midpoint_sum;
  return (h / Number(6)) * total;
}

// One comparison of the doubling, reported once its estimate is known.
template <class Number>
struct Comparison {
  std::int16_t n;
  Number coarse;    // S(n)
  Number fine;      // S(2n)
  Number estimate;  // |S(n) - S(2n)| · (1/15)
};

// The default observer of the comparisons: none.
struct NoComparisonReport {
  template <class Number>
  void operator()(const Comparison<Number>&) const {}
};

template <class Number = Real>
struct Integration {
  Number sum;             // the sum to be written
  std::int16_t steps;     // its step count
  bool accuracy_reached;  // false when the doubling would leave the 16-bit range first
  int comparisons;        // the comparisons made, one per doubling
};

// The nearest 1/15, fixed at compile time: the estimate is a multiplication, which rounds
// unlike a division.
template <class Number>
inline constexpr Number one_fifteenth = Number(1) / Number(15);
template <>
inline constexpr Real one_fifteenth<Real> = Real::ratio(1, 15);

// 2n still a signed 16-bit number.
constexpr bool can_double(std::int16_t n) { return n >= -16384 && n <= 16383; }

// The step doubling from the typed count m: the coarser sum of the last comparison whose
// estimate is below eps. When 2n would leave the signed 16-bit range before that, the coarser
// sum of the last comparison made (or S(m) when no comparison fits) with accuracy_reached false.
// Each comparison's finer sum is the next one's coarser sum, so every S(n) is computed once.
template <class Number, class OnStep = NoComparisonReport, class F = BuiltIn>
Integration<Number> integrate(std::int16_t m, Number a, Number b, Number eps, OnStep&& on_step = {}, const F& f = {}) {
  std::int16_t n = m;
  Number coarse = simpson_sum(a, b, n, f);
  if (!can_double(n)) return {coarse, n, false, 0};
  for (int comparisons = 1;; ++comparisons) {
    const auto doubled = static_cast<std::int16_t>(2 * n);
    const Number fine = simpson_sum(a, b, doubled, f);
    using std::abs;
    const Number estimate = abs(coarse - fine) * one_fifteenth<Number>;
    on_step(Comparison<Number>{n, coarse, fine, estimate});
    if (estimate < eps) return {coarse, n, true, comparisons};
    if (!can_double(doubled)) return {coarse, n, false, comparisons};
    n = doubled;
    coarse = fine;
  }
}

}  // namespace integral
