// The programs' instantiation of the method, compiled once with nothing but the arithmetic.

#include "linsolve/simple_iteration.h"

namespace linsolve {

template Iteration simple_iteration(const Matrix<Real>&, const Vector<Real>&, Real, Vector<Real>&, Vector<Real>&,
                                    NoSweepReport&&);

}  // namespace linsolve
