#include "simple_iteration.h"

#include <algorithm>

namespace linsolve {

namespace {

constexpr std::int64_t multiply_add_budget = 100'000'000;
constexpr std::int64_t most_sweeps = 100'000;

// The strict test: examining stops at the first component that changed by eps or more.
bool changes_below(int n, const Vector& x, const Vector& x_prev, Real eps) {
  for (int i = 1; i <= n; ++i) {
    if (!(abs(x[i] - x_prev[i]) < eps)) return false;
  }
  return true;
}

// No later sweep can change anything once a sweep has left every component as it was.
bool unchanged(int n, const Vector& x, const Vector& x_prev) {
  for (int i = 1; i <= n; ++i) {
    if (x[i] != x_prev[i]) return false;
  }
  return true;
}

}  // namespace

std::int64_t sweep_cap(int n) {
  if (n <= 0) return most_sweeps;
  const std::int64_t square = std::int64_t{n} * n;
  return std::clamp(multiply_add_budget / square, std::int64_t{1}, most_sweeps);
}

IterationStatus simple_iteration(int n, const Matrix& A, const Vector& B, Real eps, Vector& x, Vector& x_prev) {
  if (n <= 0) return IterationStatus::converged;
  x = Vector(n);
  x_prev = Vector(n);

  for (int i = 1; i <= n; ++i) x[i] = B[i] / A(i, i);

  const std::int64_t cap = sweep_cap(n);
  for (std::int64_t sweep = 1;; ++sweep) {
    for (int i = 1; i <= n; ++i) x_prev[i] = x[i];
    for (int i = 1; i <= n; ++i) {
      Real S;
      for (int j = 1; j <= n; ++j) {
        if (j != i) S = A(i, j) * x_prev[j] + S;
      }
      x[i] = (B[i] - S) / A(i, i);
    }

    if (changes_below(n, x, x_prev, eps)) return IterationStatus::converged;
    if (unchanged(n, x, x_prev) || sweep == cap) return IterationStatus::stopped;
  }
}

}  // namespace linsolve
