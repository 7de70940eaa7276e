// The program's instantiation of the method, compiled once with nothing but the arithmetic.

#include "odetable/odetable.h"

namespace odetable {

template Real slope(Real, Real);
template std::int16_t steps_per_row(Real, Real);
template TableRun euler_table(const Table<Real>&, NoEulerStepReport&&);

}  // namespace odetable
