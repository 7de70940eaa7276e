/*
 * Thins a growing polyline: add() numbers each point within its kind, keeps those at the kind's
 * stride, and sets the newest aside in last_ when it is not kept, so that points() still ends
 * there.
 */
#include "recording/thinned_polyline.h"

#include <algorithm>

namespace recording {

void ThinnedPolyline::add(Point point, bool marked) {
  Kind& kind = marked ? marked_ : plain_;
  const Kept entry{point, marked, kind.added++};
  if (entry.index % kind.stride != 0) {
    last_ = entry;
    return;
  }
  last_.reset();
  kept_.push_back(entry);
  if (++kind.kept <= limit_) return;
  // Too many of the kind: keep every other one of them.
  kind.stride *= 2;
  std::erase_if(kept_, [&](const Kept& k) { return k.marked == marked && k.index % kind.stride != 0; });
  kind.kept = static_cast<std::size_t>(std::count_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.marked == marked; }));
  // The new point may fall to the doubled stride itself: with limit 3, the fourth (index 3) leaves
  // 0 and 2 kept.
  if (entry.index % kind.stride != 0) last_ = entry;
}

std::vector<Point> ThinnedPolyline::points() const {
  std::vector<Point> points;
  points.reserve(kept_.size() + 1);
  for (const Kept& k : kept_) points.push_back(k.point);
  if (last_) points.push_back(last_->point);
  return points;
}

std::vector<Point> ThinnedPolyline::marked_points() const {
  std::vector<Point> points;
  for (const Kept& k : kept_) {
    if (k.marked) points.push_back(k.point);
  }
  return points;
}

}  // namespace recording
