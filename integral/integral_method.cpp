// The program's instantiation of the method, compiled once with nothing but the arithmetic.

#include "integral/integral.h"

namespace integral {

template Real f(Real);
template Real simpson_sum(Real, Real, std::int16_t);
template Integration<Real> integrate(std::int16_t, Real, Real, Real, NoComparisonReport&&);

}  // namespace integral
