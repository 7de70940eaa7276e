#include "chordroot/chordroot_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace chordroot {

using namespace recording;  // the drawing and its pieces

namespace {

// Of more chords than this, the first and the last half of it are drawn.
constexpr std::size_t most_chords = 400;

}  // namespace

std::string picture_of(const DrawnRun& run, const std::function<double(double)>& f) {
  const double a = run.a.to_double();
  const double b = run.b.to_double();
  const std::size_t count = run.steps.size();
  Figure figure("The method of chords: " + (run.function.empty() ? "x\u00b3 - 7.1 x + 6.25" : run.function) + " = 0",
                "interval from " + real::shortest_decimal(run.a) + " to " + real::shortest_decimal(run.b) + ", accuracy " +
                    real::shortest_decimal(run.eps) + "; " +
                    (count == 0 ? std::string("no chord step") : std::to_string(count) + " chord steps"));

  // The interval and a tenth of its width on either side.
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  const double margin = high > low ? (high - low) / 10 : std::max(1.0, std::abs(low)) / 10;
  Panel& panel = figure.panel("f and the chords", {"x"}, {"f(x)"});
  panel.polyline(sampled(f, low - margin, high + margin), {colour::curve, "curve", "f(x)"});
  panel.horizontal_line(0, {colour::reference, "axis", ""});

  std::vector<std::array<Point, 2>> chords;
  std::vector<Point> points;
  for (std::size_t i = 0; i < count; ++i) {
    if (count > most_chords && i == most_chords / 2) i = count - most_chords / 2;
    const DrawnChord& s = run.steps[i];
    chords.push_back({Point{s.a, f(s.a)}, Point{s.b, f(s.b)}});
    points.push_back({s.c, 0});
  }
  const std::string shown = count > most_chords ? " (the first and last " + std::to_string(most_chords / 2) + ")" : "";
  panel.segments(chords, {colour::steps, "chords", "chords" + shown});
  panel.dots(std::move(points), {colour::steps, "chord-points", "chord points on the axis"});
  if (count > 0) {
    const DrawnChord& last = run.steps.back();
    panel.dots({{last.c, last.f_c}}, {colour::marks, "root",
                                      "root found: c = " + plot_number(last.c) + ", f(c) = " + plot_number(last.f_c, 3)});
  }
  return figure.svg();
}

}  // namespace chordroot
