#pragma once
// The picture of a chordroot run: f over the typed interval and a little around it, each chord
// with its point on the axis, and the root found.

#include <functional>
#include <string>
#include <vector>

#include "console/message_language.h"
#include "real/real.h"

namespace chordroot {

struct DrawnChord {
  double a;  // the interval the step started from
  double b;
  double c;  // the chord point
  double f_c;
};

struct DrawnRun {
  real::Real a;  // as typed
  real::Real b;
  real::Real eps;
  std::vector<DrawnChord> steps;  // none when the interval was refused
  std::string function = {};       // f as given; empty: the program's own
};

// The SVG document, in the words of `language`; f the equation's left side over double.
std::string picture_of(const DrawnRun& run, const std::function<double(double)>& f,
                       rt::Language language = rt::Language::english);

}  // namespace chordroot
