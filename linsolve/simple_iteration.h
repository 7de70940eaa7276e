#pragma once
// simple_iteration: the system A·x = B solved by simple iteration in the Jacobi form. The first
// approximation is x[i] = B[i] / A[i,i]; every sweep computes each component anew from the
// previous sweep's values alone, until in one sweep no component has changed by eps or more.
// Written over the number type: real::Real in the programs, double in the benchmark.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "real/real.h"

namespace linsolve {

using real::Real;

// The largest order the programs accept; the storage is sized to the order typed.
constexpr std::int16_t max_order = 1000;

// A vector indexed from 1, as the equations are numbered.
template <class Number = Real>
class Vector {
 public:
  explicit Vector(int size = 0) : elements_(static_cast<std::size_t>(size > 0 ? size : 0)) {}
  int size() const { return static_cast<int>(elements_.size()); }
  Number& operator[](int i) { return elements_[static_cast<std::size_t>(i - 1)]; }
  Number operator[](int i) const { return elements_[static_cast<std::size_t>(i - 1)]; }
  // Element 1 first.
  std::span<const Number> elements() const { return elements_; }

 private:
  std::vector<Number> elements_;
};

// A square matrix indexed [row, column] from 1.
template <class Number = Real>
class Matrix {
 public:
  explicit Matrix(int order = 0)
      : order_(order > 0 ? order : 0), elements_(static_cast<std::size_t>(order_) * static_cast<std::size_t>(order_)) {}
  int order() const { return order_; }
  Number& operator()(int i, int j) { return elements_[index(i, j)]; }
  Number operator()(int i, int j) const { return elements_[index(i, j)]; }
  // Row by row.
  std::span<const Number> elements() const { return elements_; }

 private:
  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(order_) + static_cast<std::size_t>(j - 1);
  }
  int order_;
  std::vector<Number> elements_;
};

enum class IterationStatus {
  converged,  // the stop test passed: no component changed by eps or more in the last sweep
  stopped,    // the stop test cannot pass: the last sweep changed nothing, or the sweep cap was reached
};

// How the iteration ended and its work; the answer is left in the caller's x.
struct Iteration {
  IterationStatus status;
  std::int64_t sweeps;  // after the first approximation; 0 for the empty system
};

// The first approximation (sweep 0) or a sweep, reported once its components are computed.
template <class Number>
struct Sweep {
  std::int64_t sweep;
  const Vector<Number>& x;
};

// The default observer of the sweeps: none.
struct NoSweepReport {
  template <class Number>
  void operator()(const Sweep<Number>&) const {}
};

// The sweeps allowed for an order: a budget of 10^8 multiply-adds divided by n·n, at most
// 100 000. So an order up to 31 gets 100 000 sweeps and 1000 gets 100.
constexpr std::int64_t sweep_cap(int n) {
  constexpr std::int64_t multiply_add_budget = 100'000'000;
  constexpr std::int64_t most_sweeps = 100'000;
  if (n <= 0) return most_sweeps;
  const std::int64_t square = std::int64_t{n} * n;
  return std::clamp(multiply_add_budget / square, std::int64_t{1}, most_sweeps);
}

// Solves the system of A's order n (B of the same size; n = 0 is the empty system and returns at
// once, x as it was). Leaves the last sweep's values in x and the sweep before it in x_prev
// (both resized to n). A failed Real operation (a zero diagonal element, a diverging iteration)
// stops through the runtime error of the operation.
template <class Number, class OnStep = NoSweepReport>
Iteration simple_iteration(const Matrix<Number>& A, const Vector<Number>& B, Number eps, Vector<Number>& x,
                           Vector<Number>& x_prev, OnStep&& on_step = {}) {
  const int n = A.order();
  assert(B.size() == n);
  if (n == 0) return {IterationStatus::converged, 0};
  x = Vector<Number>(n);
  x_prev = Vector<Number>(n);

  for (int i = 1; i <= n; ++i) x[i] = B[i] / A(i, i);
  on_step(Sweep<Number>{0, x});

  const std::int64_t cap = sweep_cap(n);
  for (std::int64_t sweep = 1;; ++sweep) {
    for (int i = 1; i <= n; ++i) x_prev[i] = x[i];
    for (int i = 1; i <= n; ++i) {
      Number S{};
      for (int j = 1; j <= n; ++j) {
        if (j != i) S = A(i, j) * x_prev[j] + S;
      }
      x[i] = (B[i] - S) / A(i, i);
    }
    on_step(Sweep<Number>{sweep, x});

    // The strict test: examining stops at the first component that changed by eps or more.
    using std::abs;
    bool changes_below = true;
    for (int i = 1; i <= n && changes_below; ++i) changes_below = abs(x[i] - x_prev[i]) < eps;
    if (changes_below) return {IterationStatus::converged, sweep};
    // No later sweep can change anything once a sweep has left every component as it was.
    bool unchanged = true;
    for (int i = 1; i <= n && unchanged; ++i) unchanged = x[i] == x_prev[i];
    if (unchanged || sweep == cap) return {IterationStatus::stopped, sweep};
  }
}

}  // namespace linsolve
