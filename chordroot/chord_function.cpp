/*
 * Evaluates the cubic x³ − 7.1·x + 6.25 in Real arithmetic.
 */
#include "chordroot.h"

namespace chordroot {

using rt::Real;

namespace {

constexpr Real seven_point_one = Real::ratio(71, 10);
constexpr Real six_point_two_five = Real::ratio(625, 100);

}  // namespace

// Regrouping the operations can change the result's last bits; f(1) is about 0.15.
Real f(Real x) { return ((x * x) * x - seven_point_one * x) + six_point_two_five; }

}  // namespace chordroot
