#pragma once
// The picture of a chordroot run: f over the typed interval and a little around it, each chord
// with its point on the axis, and the root found.

#include <functional>
#include <string>
#include <vector>

#include "real.h"

namespace report {

struct ChordStep {
  double a;  // the interval the step started from
  double b;
  double c;  // the chord point
  double f_c;
};

struct ChordrootRun {
  rt::Real a;  // as typed
  rt::Real b;
  rt::Real eps;
  std::vector<ChordStep> steps;  // none when the interval was refused
};

// The SVG document; f the equation's left side over double.
std::string chordroot_picture(const ChordrootRun& run, const std::function<double(double)>& f);

}  // namespace report
