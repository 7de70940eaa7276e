// The program's instantiation of the method, compiled once with nothing but the arithmetic.

#include "chordroot/chordroot.h"

namespace chordroot {

template Real f(Real);
template bool interval_accepted(Real, Real);
template ChordRoot<Real> chord_iteration(Real, Real, Real, NoChordStepReport&&);

}  // namespace chordroot
