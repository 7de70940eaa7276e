#pragma once
// The picture of an odetable run: the Euler polyline through every step (thinned when there are
// very many, the table's rows kept), with the rows as dots.

#include <string>

#include "real.h"
#include "thinned_polyline.h"

namespace report {

struct OdetableRun {
  rt::Real left_bound;
  rt::Real right_bound;
  rt::Real initial_y;
  rt::Real print_step;
  rt::Real step;
};

// `steps`: every Euler step as (x, y), step 0 the initial point, marked where a row is written.
std::string odetable_picture(const OdetableRun& run, const ThinnedPolyline& steps);

}  // namespace report
