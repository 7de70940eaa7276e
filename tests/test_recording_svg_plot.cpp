// The SVG drawing: what is drawn comes back from the file at the data's coordinates on linear and
// logarithmic axes, points that cannot be drawn are left out without harm, the ticks are round
// numbers, every figure parses and renders at its size; and the thinning of a long polyline.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "recording/svg_plot.h"
#include "recording/thinned_polyline.h"
#include "tests/svg_probe.h"

namespace {

using recording::Figure;
using recording::Point;
using recording::Scale;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The x, y pairs of a drawn element.
std::vector<Point> pairs(const svg_probe::Drawn& d) {
  std::vector<Point> points;
  for (std::size_t i = 0; i + 1 < d.numbers.size(); i += 2) points.push_back({d.numbers[i], d.numbers[i + 1]});
  return points;
}

void expect_points(const svg_probe::ProbedPanel& panel, const std::vector<Point>& drawn, const std::vector<Point>& expected,
                   const std::string& role) {
  ASSERT_EQ(drawn.size(), expected.size()) << role;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_TRUE(panel.near_x(drawn[i].x, expected[i].x)) << role << " x of " << i << ": " << drawn[i].x << " for " << expected[i].x;
    EXPECT_TRUE(panel.near_y(drawn[i].y, expected[i].y)) << role << " y of " << i << ": " << drawn[i].y << " for " << expected[i].y;
  }
}

struct ScaleCase {
  Scale x, y;
  std::vector<Point> points;  // all drawable on these axes
};

TEST(SvgPlot, WhatIsDrawnIsAtTheDataCoordinates) {
  const std::vector<ScaleCase> cases = {
      {Scale::linear, Scale::linear, {{-3, 2.5}, {-1, -7}, {0, 0}, {4.25, 1e-3}, {10, 12}}},
      {Scale::linear, Scale::logarithmic, {{1, 1.2e-5}, {2, 9.1e-7}, {3, 3e-9}, {4, 0.5}}},
      {Scale::logarithmic, Scale::logarithmic, {{2, 1e-1}, {4, 1e-4}, {16384, 2e-12}, {32768, 7}}},
      {Scale::logarithmic, Scale::linear, {{1e-30, -1e30}, {1e30, 1e30}}},
      {Scale::linear, Scale::linear, {{1e8, 1.0000001}, {1e8 + 1, 1.0000002}, {1e8 + 3, 1.0000004}}},
  };
  for (const auto& c : cases) {
    Figure figure("Scales");
    auto& panel = figure.panel("Everything", {"x", c.x}, {"y", c.y});
    panel.polyline(c.points, {"black", "line", "a line"});
    panel.dots(c.points, {"red", "dots", "dots"});
    panel.segments({{c.points[0], c.points[1]}, {c.points[1], c.points.back()}}, {"green", "segments", ""});
    panel.horizontal_line(c.points[1].y, {"gray", "reference", "reference"});
    const auto probed = svg_probe::probe(figure.svg());
    svg_probe::expect_rendered(probed, figure.height());
    ASSERT_EQ(probed.panels.size(), 1u);
    const auto& p = probed.panels[0];
    EXPECT_EQ(p.x_logarithmic, c.x == Scale::logarithmic);
    EXPECT_EQ(p.y_logarithmic, c.y == Scale::logarithmic);
    expect_points(p, pairs(p.only("line")), c.points, "line");
    expect_points(p, pairs(p.only("dots")), c.points, "dots");
    expect_points(p, pairs(p.only("segments")), {c.points[0], c.points[1], c.points[1], c.points.back()}, "segments");
    const auto& reference = p.only("reference");
    ASSERT_EQ(reference.numbers.size(), 1u);
    EXPECT_TRUE(p.near_y(reference.numbers[0], c.points[1].y));
  }
}

// Not finite, far beyond any Real, or not positive or far below any Real on a logarithmic axis:
// left out; a polyline breaks there; the ranges are those of the rest.
TEST(SvgPlot, PointsThatCannotBeDrawnAreLeftOut) {
  Figure figure("Undrawable <points> & \"text\"");
  auto& linear = figure.panel("linear", {"x"}, {"y"});
  linear.polyline({{0, 0}, {1, nan}, {2, 2}, {3, 3}, {inf, 4}, {5, 5}, {6, -inf}}, {"black", "line", ""});
  linear.dots({{nan, nan}, {1, 1}, {1e301, 1}, {2, -1e305}}, {"red", "dots", ""});
  linear.segments({{Point{0, 0}, Point{1, nan}}, {Point{1, 1}, Point{2, 2}}}, {"green", "segments", ""});
  linear.horizontal_line(nan, {"gray", "reference", ""});
  auto& logarithmic = figure.panel("logarithmic", {"x", Scale::logarithmic}, {"y", Scale::logarithmic});
  logarithmic.polyline({{1, 1}, {10, 0}, {100, 100}, {-1, 5}, {1000, 1000}}, {"black", "line", ""});
  // Found by fuzz/svg_plot: a subnormal value gave a tick at 10^-324, which is 0, drawn at "inf".
  logarithmic.dots({{0, 1}, {10, -2}, {10, 10}, {1e-310, 10}, {10, 5e-324}, {1e-301, 1e-301}}, {"red", "dots", ""});
  logarithmic.horizontal_line(-1, {"gray", "reference", ""});
  auto& empty = figure.panel("nothing to draw", {"x", Scale::logarithmic}, {"y"});
  empty.dots({{nan, 1}, {-1, 1}}, {"red", "dots", "nothing"});

  const auto probed = svg_probe::probe(figure.svg());
  svg_probe::expect_rendered(probed, figure.height());
  ASSERT_EQ(probed.panels.size(), 3u);
  const auto& p = probed.panels[0];
  const auto runs = p.all("line");
  ASSERT_EQ(runs.size(), 3u);
  expect_points(p, pairs(*runs[0]), {{0, 0}}, "run 1");
  expect_points(p, pairs(*runs[1]), {{2, 2}, {3, 3}}, "run 2");
  expect_points(p, pairs(*runs[2]), {{5, 5}}, "run 3");
  expect_points(p, pairs(p.only("dots")), {{1, 1}}, "dots");
  expect_points(p, pairs(p.only("segments")), {{1, 1}, {2, 2}}, "segments");
  EXPECT_TRUE(p.all("reference").empty());
  const auto& q = probed.panels[1];
  const auto log_runs = q.all("line");
  ASSERT_EQ(log_runs.size(), 3u);
  expect_points(q, pairs(*log_runs[0]), {{1, 1}}, "log run 1");
  expect_points(q, pairs(*log_runs[1]), {{100, 100}}, "log run 2");
  expect_points(q, pairs(*log_runs[2]), {{1000, 1000}}, "log run 3");
  expect_points(q, pairs(q.only("dots")), {{10, 10}}, "log dots");
  EXPECT_TRUE(q.all("reference").empty());
  EXPECT_TRUE(probed.panels[2].only("dots").numbers.empty());
  EXPECT_GE(probed.panels[2].x_ticks.size(), 2u);
}

struct TickCase {
  Scale scale;
  std::vector<double> values;
  std::vector<std::string> ticks;
};

// Round numbers, a handful of them, on every range: one value, a narrow range far from 0, many
// decades, less than a decade.
TEST(SvgPlot, TicksAreRoundNumbersOverTheRange) {
  const std::vector<TickCase> cases = {
      {Scale::linear, {0, 1}, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
      {Scale::linear, {0.1, 0.3}, {"0.1", "0.15", "0.2", "0.25", "0.3"}},
      {Scale::linear, {-7, 12}, {"-5", "0", "5", "10"}},
      {Scale::linear, {5, 5}, {"3", "4", "5", "6", "7"}},
      {Scale::linear, {0, 0}, {"-1", "-0.5", "0", "0.5", "1"}},
      // Found by fuzz/svg_plot: a subnormal range gave a step of 0 and ticks at NaN.
      {Scale::linear, {2e-323, 2e-323}, {"-1", "-0.5", "0", "0.5", "1"}},
      {Scale::linear, {-1e-310, 1e-310}, {"-1", "-0.5", "0", "0.5", "1"}},
      {Scale::linear, {1.8315, 1.8375}, {"1.832", "1.833", "1.834", "1.835", "1.836", "1.837"}},
      {Scale::linear, {32768, 32768.5}, {"32768", "32768.1", "32768.2", "32768.3", "32768.4", "32768.5"}},
      // Every decade 10 with its exponent raised: never 100000000000 beside 1e+21.
      {Scale::logarithmic, {9.1e-7, 1.2e-5}, {"10^-7", "10^-6", "10^-5", "10^-4"}},
      {Scale::logarithmic, {2, 5}, {"10^0", "10^1"}},
      {Scale::logarithmic, {10, 10}, {"10^0", "10^1", "10^2"}},
      {Scale::logarithmic, {2.9e-39, 1.7e38}, {"10^-39", "10^-29", "10^-19", "10^-9", "10^1", "10^11", "10^21", "10^31"}},
  };
  for (const auto& c : cases) {
    Figure figure("Ticks");
    std::vector<Point> points;
    for (const double v : c.values) points.push_back({v, 1});
    figure.panel("", {"x", c.scale}, {"y"}).dots(points, {"red", "dots", ""});
    const auto probed = svg_probe::probe(figure.svg(), svg_probe::Rendering::skipped);
    ASSERT_TRUE(probed.ok) << probed.output;
    EXPECT_EQ(probed.panels.at(0).x_ticks, c.ticks) << c.values.front() << " to " << c.values.back();
  }
}

// However wide the y axis's labels, the margin leaves room for the axis's title.
TEST(SvgPlot, NoTickLabelReachesTheAxisTitle) {
  const std::vector<std::pair<Scale, std::vector<double>>> cases = {
      {Scale::linear, {0, 1}},
      {Scale::linear, {123456789.123, 123456789.125}},
      {Scale::linear, {-0.000123456, -0.000123452}},
      {Scale::linear, {-3e16, 5e17}},
      {Scale::logarithmic, {2.9e-39, 1.7e38}},
      {Scale::logarithmic, {1e-5, 1}},
  };
  for (const auto& [scale, values] : cases) {
    Figure figure("Labels");
    std::vector<Point> points;
    for (const double v : values) points.push_back({1, v});
    figure.panel("", {"x"}, {"a title of the y axis", scale}).dots(points, {"red", "dots", ""});
    const auto probed = svg_probe::probe(figure.svg(), svg_probe::Rendering::skipped);
    ASSERT_TRUE(probed.ok) << probed.output;
    EXPECT_GT(probed.panels.at(0).y_room, 0) << values.front() << " to " << values.back() << "\n" << probed.output;
  }
}

// An item with nothing to show has no entry in the legend: no points, a reference line at 0 on a
// logarithmic axis, points all outside it; a vertical line is drawn at its x, and a note shows.
TEST(SvgPlot, TheLegendListsOnlyWhatIsDrawn) {
  Figure figure("Legend");
  auto& panel = figure.panel("Some of it", {"x"}, {"y", Scale::logarithmic});
  panel.dots({{1, 1e-3}, {2, 1e-4}}, {"red", "drawn", "drawn"});
  panel.segments({}, {"green", "none", "no segments"});
  panel.horizontal_line(0, {"gray", "zero", "a line at 0"});
  panel.horizontal_line(1e-3, {"gray", "level", "a line at 1e-3"});
  panel.polyline({{1, -1}, {2, 0}}, {"blue", "outside", "not positive"});
  panel.vertical_line(1.5, {"gray", "end", "x = 1.5"});
  panel.note("a line at 0 cannot be shown on the logarithmic axis");
  const auto probed = svg_probe::probe(figure.svg());
  svg_probe::expect_rendered(probed, figure.height());
  const auto& p = probed.panels.at(0);
  EXPECT_EQ(p.legend, (std::vector<std::string>{"drawn", "level", "end"}));
  ASSERT_EQ(p.only("end").numbers.size(), 1u);
  EXPECT_TRUE(p.near_x(p.only("end").numbers[0], 1.5));
  EXPECT_EQ(p.notes, (std::vector<std::string>{"a line at 0 cannot be shown on the logarithmic axis"}));
}

// ThinnedPolyline ----------------------------------------------------------------------------

struct ThinningCase {
  int count;         // points added, x = 0, 1, 2, ...
  int marked_every;  // every k-th point marked (0: none)
  std::size_t limit;
};

TEST(ThinnedPolyline, KeepsAFewPointsInOrderWithTheMarkedOnesAndTheLast) {
  const std::vector<ThinningCase> cases = {
      {1, 1, 10},      {10, 0, 10},     {11, 0, 10},    {1000, 0, 10},  {1001, 100, 10},
      {65537, 4096, 2000}, {100000, 1000, 2000}, {300000, 1, 2000}, {300000, 7, 2000}, {2500, 0, 2000},
      {12, 0, 11},     {12, 1, 11},     {24, 0, 11},  // the last point added is one the thinning drops
  };
  for (const auto& c : cases) {
    recording::ThinnedPolyline line(c.limit);
    for (int i = 0; i < c.count; ++i) line.add({static_cast<double>(i), -static_cast<double>(i)}, c.marked_every && i % c.marked_every == 0);
    const std::vector<Point> points = line.points();
    const std::vector<Point> marked = line.marked_points();
    const std::string context = std::to_string(c.count) + " points, every " + std::to_string(c.marked_every) + "th marked";
    const int marked_count = c.marked_every ? (c.count + c.marked_every - 1) / c.marked_every : 0;

    ASSERT_FALSE(points.empty()) << context;
    EXPECT_EQ(points.front().x, 0) << context;
    EXPECT_EQ(points.back().x, c.count - 1) << context << ": the last point";
    for (std::size_t i = 1; i < points.size(); ++i) ASSERT_LT(points[i - 1].x, points[i].x) << context << ": in order";
    for (const Point p : points) ASSERT_EQ(p.y, -p.x) << context;
    EXPECT_LE(points.size(), 2 * c.limit + 1) << context;
    if (c.count <= static_cast<int>(c.limit)) {
      EXPECT_EQ(points.size(), static_cast<std::size_t>(c.count)) << context << ": all kept";
    }
    if (marked_count <= static_cast<int>(c.limit)) {
      ASSERT_EQ(marked.size(), static_cast<std::size_t>(marked_count)) << context << ": every marked point";
      for (std::size_t i = 0; i < marked.size(); ++i) EXPECT_EQ(marked[i].x, static_cast<double>(i) * c.marked_every) << context;
    } else {
      EXPECT_GE(marked.size(), c.limit / 2) << context;
      EXPECT_LE(marked.size(), c.limit) << context;
    }
    // Thinned evenly: no gap between kept points much wider than the average.
    const int unmarked = c.count - marked_count;
    if (unmarked > static_cast<int>(c.limit)) {
      const double average = static_cast<double>(c.count) / static_cast<double>(points.size());
      for (std::size_t i = 1; i < points.size(); ++i) {
        ASSERT_LE(points[i].x - points[i - 1].x, 4 * average + 1) << context << " at " << points[i].x;
      }
    }
  }
}

}  // namespace
