/*
 * Builds a one-panel SVG figure from a finished run: the typed values go into the subtitle as
 * shortest decimals, and one thinned polyline supplies both the curve and the dots.
 */
#include "odetable_picture.h"

#include "real_shortest.h"
#include "svg_plot.h"

namespace report {

std::string odetable_picture(const OdetableRun& run, const ThinnedPolyline& steps) {
  Figure figure("Euler's method: y' = (y\u00b2 + x) / (x\u00b2 + y\u00b3)",
                "x from " + rt::shortest_decimal(run.left_bound) + " to " + rt::shortest_decimal(run.right_bound) + ", y = " +
                    rt::shortest_decimal(run.initial_y) + " at the start, print step " + rt::shortest_decimal(run.print_step) +
                    ", step " + rt::shortest_decimal(run.step));
  // Held by reference, so the drawing below lands in figure before svg() is called.
  Panel& panel = figure.panel("The Euler polyline and the rows of the table", {"x"}, {"y"});
  panel.polyline(steps.points(), {colour::curve, "euler", "Euler steps"});
  panel.dots(steps.marked_points(), {colour::marks, "rows", "table rows"});
  return figure.svg();
}

}  // namespace report
