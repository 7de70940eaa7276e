#include "odetable/odetable_picture.h"

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace odetable {

using namespace recording;  // the drawing and its pieces

std::string picture_of(const DrawnRun& run, const ThinnedPolyline& steps) {
  Figure figure("Euler's method: y' = " + (run.function.empty() ? "(y\u00b2 + x) / (x\u00b2 + y\u00b3)" : run.function),
                "x from " + real::shortest_decimal(run.left_bound) + " to " + real::shortest_decimal(run.right_bound) + ", y = " +
                    real::shortest_decimal(run.initial_y) + " at the start, print step " + real::shortest_decimal(run.print_step) +
                    ", step " + real::shortest_decimal(run.step));
  Panel& panel = figure.panel("The Euler polyline and the rows of the table", {"x"}, {"y"});
  panel.polyline(steps.points(), {colour::curve, "euler", "Euler steps"});
  panel.dots(steps.marked_points(), {colour::marks, "rows", "table rows"});
  return figure.svg();
}

}  // namespace odetable
