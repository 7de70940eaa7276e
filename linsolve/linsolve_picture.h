#pragma once
// The picture of a linsolve or linsolve2 run: the largest change of a component in each sweep,
// on a logarithmic scale, with eps.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/message_language.h"
#include "real/real.h"
#include "recording/thinned_polyline.h"

namespace linsolve {

// The largest change of a component per sweep, from the components of consecutive sweeps, given
// one sweep after the other (the first approximation first): in bounded memory however many
// sweeps there are.
class SweepChanges {
 public:
  void add(std::span<const double> components);
  // (sweep, largest change) from sweep 1 on, thinned as recording::ThinnedPolyline does.
  const recording::ThinnedPolyline& changes() const { return changes_; }
  std::int64_t sweeps() const { return sweeps_; }  // after the first approximation

 private:
  std::vector<double> previous_;
  std::int64_t sweeps_ = -1;
  recording::ThinnedPolyline changes_;
};

struct DrawnRun {
  std::int16_t order;           // n as typed
  std::vector<real::Real> A;      // row by row, as typed
  std::vector<real::Real> B;
  real::Real eps;
};

// The SVG document, in the words of `language`.
std::string picture_of(const DrawnRun& run, const SweepChanges& sweeps, rt::Language language = rt::Language::english);

}  // namespace linsolve
