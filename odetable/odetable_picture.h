#pragma once
// The picture of an odetable run: the Euler polyline through every step (thinned when there are
// very many, the table's rows kept), with the rows as dots.

#include <cstdint>
#include <string>

#include "console/message_language.h"
#include "real/real.h"
#include "recording/thinned_polyline.h"

namespace odetable {

struct DrawnRun {
  real::Real left_bound;
  real::Real right_bound;
  real::Real initial_y;
  real::Real print_step;
  real::Real step;
  std::int32_t rounded_ratio;  // print_step / step rounded, as the program takes it
  std::int16_t steps_per_row;  // its low 16 bits, which the program counts to
  std::string function = {};  // the right-hand side as given; empty: the program's own
};

// `steps`: every Euler step as (x, y), step 0 the initial point, marked where a row is written;
// in the words of `language`.
std::string picture_of(const DrawnRun& run, const recording::ThinnedPolyline& steps,
                       rt::Language language = rt::Language::english);

}  // namespace odetable
