#pragma once
// chordroot: a root of f(x) = x^3 - 7.1x + 6.25 = 0, or of an f given, on a typed interval by the
// method of chords (false position). The cubic has three roots, near -3.02730, 1.03763 and 1.98967.
// Written over the number type: real::Real in the program, double in the benchmark.

#include <cmath>
#include <cstdint>

#include "real/real.h"

namespace chordroot {

using real::Real;

// The equation's coefficients as the nearest numbers of the type (7.1 is inexact), fixed at
// compile time.
template <class Number>
inline constexpr Number seven_point_one = Number(71) / Number(10);
template <>
inline constexpr Real seven_point_one<Real> = Real::ratio(71, 10);
template <class Number>
inline constexpr Number six_point_two_five = Number(625) / Number(100);
template <>
inline constexpr Real six_point_two_five<Real> = Real::ratio(625, 100);

// ((x*x)*x - 7.1*x) + 6.25, each operation rounded.
template <class Number>
Number f(Number x) {
  return ((x * x) * x - seven_point_one<Number> * x) + six_point_two_five<Number>;
}

// The program's own f as the method takes it, so that a run without another one is the plain
// call of f.
struct BuiltIn {
  template <class Number>
  Number operator()(Number x) const {
    return f(x);
  }
};

// An interval is accepted when f(a)*f(b) is strictly negative (a product that underflows to 0
// is not): for the cubic it then holds one root or all three. The bounds may come in either order.
template <class Number, class F = BuiltIn>
bool interval_accepted(Number a, Number b, const F& f = {}) {
  return f(a) * f(b) < Number{};
}

// A cap on the chord steps: far beyond any run that converges, reached in well under a second.
inline constexpr std::int32_t max_chord_steps = 1'000'000;

// One chord step, reported once f(c) is known.
template <class Number>
struct ChordStep {
  std::int32_t step;  // from 1
  Number a, b;        // the interval the step started from
  Number c;           // the chord point
  Number fc;          // f(c)
};

// The default observer of the chord steps: none.
struct NoChordStepReport {
  template <class Number>
  void operator()(const ChordStep<Number>&) const {}
};

template <class Number = Real>
struct ChordRoot {
  Number c;                    // the last chord point
  Number fc;                   // f(c)
  std::int32_t chord_steps;    // at least 1
  bool accuracy_reached;       // |f(c)| <= eps
};

// The chord iteration on an accepted interval: at least one chord step, the test |f(c)| <= eps
// after each. It also stops, with accuracy_reached false, when a chord step gives exactly the c
// of the step before it (the interval can shrink no further) or after max_chord_steps steps.
//
// Tested after each chord step, so at least one is made: the c = 0 before the first is no chord
// point at all, and with an accuracy of 6.25 or more it would pass for a root outside the interval.
template <class Number, class OnStep = NoChordStepReport, class F = BuiltIn>
ChordRoot<Number> chord_iteration(Number a, Number b, Number eps, OnStep&& on_step = {}, const F& f = {}) {
  Number c{};
  std::int32_t steps = 0;
  // f at the bounds, carried along as they move: each step evaluates f once, at its chord point.
  Number fa = f(a);
  Number fb = f(b);
  while (true) {
    const Number previous = c;
    // Exactly this arrangement, with one division: an equivalent form rounds differently.
    c = (fb * a - fa * b) / (fb - fa);
    ++steps;
    const Number fc = f(c);
    on_step(ChordStep<Number>{steps, a, b, c, fc});
    if (fa * fc < Number{}) {
      b = c;
      fb = fc;
    }
    // With b just set to c this is the square of f(c): at most one bound moves.
    if (fc * fb < Number{}) {
      a = c;
      fa = fc;
    }

    using std::abs;
    if (abs(fc) <= eps) return {c, fc, steps, true};
    if ((steps > 1 && c == previous) || steps == max_chord_steps) return {c, fc, steps, false};
  }
}

}  // namespace chordroot
