#pragma once
// A long polyline cut down, point by point as it grows, to a few thousand points: enough for a
// picture, in bounded memory however long the run. Of the points not marked, every one at a
// stride is kept, the stride doubling whenever more than `limit` are kept; the marked points
// (the table's rows, say) are all kept while there are at most `limit` of them, and beyond that
// thinned in the same way among themselves. The last point is always kept.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "recording/svg_plot.h"

namespace recording {

class ThinnedPolyline {
 public:
  static constexpr std::size_t default_limit = 2000;

  explicit ThinnedPolyline(std::size_t limit = default_limit) : limit_(limit) {}

  void add(Point point, bool marked);

  // The points kept, in the order added.
  std::vector<Point> points() const;
  // The marked points kept, in the order added.
  std::vector<Point> marked_points() const;

 private:
  struct Kept {
    Point point;
    bool marked;
    std::uint64_t index;  // among the points of its kind
  };
  // The points of one kind added so far, the stride at which they are kept, and how many are.
  struct Kind {
    std::uint64_t added = 0;
    std::uint64_t stride = 1;
    std::size_t kept = 0;
  };

  std::size_t limit_;
  std::vector<Kept> kept_;
  Kind plain_;
  Kind marked_;
  std::optional<Kept> last_;  // the last point added, when it is not kept
};

}  // namespace recording
