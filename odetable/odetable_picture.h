#pragma once
// The picture of an odetable run: the Euler polyline through every step (thinned when there are
// very many, the table's rows kept), with the rows as dots.

#include <string>

#include "real/real.h"
#include "recording/thinned_polyline.h"

namespace odetable {

struct DrawnRun {
  real::Real left_bound;
  real::Real right_bound;
  real::Real initial_y;
  real::Real print_step;
  real::Real step;
  std::string function = {};  // the right-hand side as given; empty: the program's own
};

// `steps`: every Euler step as (x, y), step 0 the initial point, marked where a row is written.
std::string picture_of(const DrawnRun& run, const recording::ThinnedPolyline& steps);

}  // namespace odetable
