#pragma once
// simple_iteration: the system A·x = B solved by simple iteration in the Jacobi form. The first
// approximation is x[i] = B[i] / A[i,i]; every sweep computes each component anew from the
// previous sweep's values alone, until in one sweep no component has changed by eps or more.

#include <cstdint>
#include <vector>

#include "real.h"

namespace linsolve {

using rt::Real;

// The largest order the programs accept; the storage is sized to the order typed.
constexpr std::int16_t max_order = 1000;

// A vector indexed from 1, as the equations are numbered.
class Vector {
 public:
  explicit Vector(int size = 0) : elements_(static_cast<std::size_t>(size > 0 ? size : 0)) {}
  int size() const { return static_cast<int>(elements_.size()); }
  Real& operator[](int i) { return elements_[static_cast<std::size_t>(i - 1)]; }
  Real operator[](int i) const { return elements_[static_cast<std::size_t>(i - 1)]; }

 private:
  std::vector<Real> elements_;
};

// A square matrix indexed [row, column] from 1.
class Matrix {
 public:
  explicit Matrix(int order = 0)
      : order_(order > 0 ? order : 0), elements_(static_cast<std::size_t>(order_) * static_cast<std::size_t>(order_)) {}
  int order() const { return order_; }
  Real& operator()(int i, int j) { return elements_[index(i, j)]; }
  Real operator()(int i, int j) const { return elements_[index(i, j)]; }

 private:
  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(order_) + static_cast<std::size_t>(j - 1);
  }
  int order_;
  std::vector<Real> elements_;
};

enum class IterationStatus {
  converged,  // the stop test passed: no component changed by eps or more in the last sweep
  stopped,    // the stop test cannot pass: the last sweep changed nothing, or the sweep cap was reached
};

// The sweeps allowed for an order: a budget of 10^8 multiply-adds divided by n·n, at most
// 100 000. So an order up to 31 gets 100 000 sweeps and 1000 gets 100, a few seconds at most.
std::int64_t sweep_cap(int n);

// Solves the system of order n (A and B of that size; n <= 0 is the empty system and returns at
// once, x as it was). Leaves the last sweep's values in x and the sweep before it in x_prev
// (both resized to n). A failed Real operation (a zero diagonal element, a diverging iteration)
// stops through the runtime error of the operation.
IterationStatus simple_iteration(int n, const Matrix& A, const Vector& B, Real eps, Vector& x, Vector& x_prev);

}  // namespace linsolve
