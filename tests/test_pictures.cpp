// The picture of each program's run: it parses, renders at its size and is not blank, its title
// names the numbers typed, and what it draws is the data given: the integrand and the Simpson
// nodes, the estimates and the accuracy; the largest change per sweep and eps; the Euler
// polyline and the rows; the chords, their points on the axis and the root.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chordroot/chordroot_picture.h"
#include "integral/integral_picture.h"
#include "linsolve/linsolve_picture.h"
#include "odetable/odetable_picture.h"
#include "real/real.h"
#include "real/real_text.h"
#include "tests/svg_probe.h"

namespace {

using recording::Point;
using real::Real;
using svg_probe::Drawn;
using svg_probe::ProbedPanel;

// Builds small runs of the numerical programs, passes each to its `picture_of`, probes the
// resulting SVG and compares the panels' shapes with points computed here in plain double
// arithmetic. `pairs` turns a shape's flat numbers into points, which `expect_points` checks one
// by one and `expect_curve` checks against a function. Generators such as `every`, `euler` and
// `chord_steps` supply the expected data independently of the drawing code. Some tests have the
// SVG rendered as well; those that skip rendering assert `ok` before they touch a panel.
Real read(const char* text) { return *real::parse_real(text); }

// The denominator vanishes near x = -0.739, so the limits used below start no lower than -0.5,
// where it is still about 0.378.
double integrand(double x) { return 1 / (x + std::cos(x)); }
// Its signs decide which intervals suit the chord tests: 0.15 at 1, -1.025 at 1.5 and 0.05 at 2.
// So 1 to 1.5 brackets a root, while 1 to 2 has the same sign at both ends.
double cubic(double x) { return x * x * x - 7.1 * x + 6.25; }

// Reads the numbers as x, y, x, y. Testing `i + 1` against the size copes with an empty list and
// leaves out an unpaired last number: 1, 2, 3 gives only (1, 2).
std::vector<Point> pairs(const Drawn& d) {
  std::vector<Point> points;
  for (std::size_t i = 0; i + 1 < d.numbers.size(); i += 2) points.push_back({d.numbers[i], d.numbers[i + 1]});
  return points;
}

// Order matters: the i-th drawn point must match the i-th expected one. Closeness is judged by the
// panel, separately for each axis, and `role` tells the failures of several calls apart.
void expect_points(const ProbedPanel& panel, const std::vector<Point>& drawn, const std::vector<Point>& expected,
                   const std::string& role) {
  // The sizes must agree before the loop indexes `expected`. A fatal assertion here leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(drawn.size(), expected.size()) << role;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_TRUE(panel.near_x(drawn[i].x, expected[i].x)) << role << " x of " << i << ": " << drawn[i].x << " for " << expected[i].x;
    EXPECT_TRUE(panel.near_y(drawn[i].y, expected[i].y)) << role << " y of " << i << ": " << drawn[i].y << " for " << expected[i].y;
  }
}

// Every point of the polyline on the curve of f, from `from` to `to`.
void expect_curve(const ProbedPanel& panel, const Drawn& curve, double (*f)(double), double from, double to) {
  // The function is evaluated at each drawn x, so the test fixes the two ends and the minimum
  // number of samples but not their spacing.
  const std::vector<Point> points = pairs(curve);
  ASSERT_GE(points.size(), 100u);
  EXPECT_TRUE(panel.near_x(points.front().x, from)) << points.front().x;
  EXPECT_TRUE(panel.near_x(points.back().x, to)) << points.back().x;
  for (const Point p : points) ASSERT_TRUE(panel.near_y(p.y, f(p.x))) << p.x << ", " << p.y;
}

// Takes the first height attribute in the text. The 8 skips `height="`, and `stod` stops at the
// first character that is not part of the number, such as the closing quote.
double height(const std::string& svg) { return std::stod(svg.substr(svg.find("height=\"") + 8)); }

// integral ------------------------------------------------------------------------------------

TEST(IntegralPicture, TheIntegrandWithTheNodesAndTheEstimatesWithTheAccuracy) {
  // The counts {2, 4} pair with the two estimates by position, and the last 4 is the n of the sum
  // written, which sets the nodes expected below.
  const integral::DrawnRun run{2, read("0"), read("1"), read("0.000001"), {2, 4}, {1.2e-5, 9.1e-7}, 4};
  const std::string svg = integral::picture_of(run, integrand);
  EXPECT_NE(svg.find("steps 2, from 0 to 1, accuracy 1e-6; the sum written has n = 4"), std::string::npos);
  const auto probed = svg_probe::probe(svg);
  svg_probe::expect_rendered(probed, static_cast<int>(height(svg)));
  ASSERT_EQ(probed.panels.size(), 2u);
  const auto& function = probed.panels[0];
  expect_curve(function, function.only("curve"), integrand, 0, 1);
  std::vector<Point> nodes;
  // n = 4 means 2n = 8 intervals and so 9 nodes, both limits included.
  for (int i = 0; i <= 8; ++i) nodes.push_back({i / 8.0, integrand(i / 8.0)});
  expect_points(function, pairs(function.only("nodes")), nodes, "nodes");
  const auto& doubling = probed.panels[1];
  EXPECT_TRUE(doubling.x_logarithmic && doubling.y_logarithmic);
  expect_points(doubling, pairs(doubling.only("estimates")), {{2, 1.2e-5}, {4, 9.1e-7}}, "estimates");
  // The accuracy is a level line described by one number, its y, so it is compared on that axis
  // alone.
  ASSERT_EQ(doubling.only("accuracy").numbers.size(), 1u);
  EXPECT_TRUE(doubling.near_y(doubling.only("accuracy").numbers[0], 1e-6));
}

// The title names the program's own function, or the one given as typed.
TEST(Pictures, TheTitleNamesTheFunction) {
  // `function` is left unset at first, which must give the built-in formula; setting it must put
  // the typed text in the title unchanged. The searches include `>` and `</text>`, so nothing may
  // stand before or after the expected title.
  integral::DrawnRun integral_run{2, read("0"), read("1"), read("0.001"), {2}, {1.2e-5}, 2};
  EXPECT_NE(integral::picture_of(integral_run, integrand).find(">Simpson's rule with step doubling: f(x) = 1 / (x + cos x)</text>"),
            std::string::npos);
  integral_run.function = "exp(-x^2)";
  EXPECT_NE(integral::picture_of(integral_run, integrand).find(">Simpson's rule with step doubling: f(x) = exp(-x^2)</text>"),
            std::string::npos);

  chordroot::DrawnRun chordroot_run{read("1"), read("2"), read("0.0001"), {}};
  EXPECT_NE(chordroot::picture_of(chordroot_run, cubic).find(">The method of chords: x\u00b3 - 7.1 x + 6.25 = 0</text>"),
            std::string::npos);
  chordroot_run.function = "x^3-2*x-5";
  EXPECT_NE(chordroot::picture_of(chordroot_run, cubic).find(">The method of chords: x^3-2*x-5 = 0</text>"), std::string::npos);

  // An empty polyline is enough, since only the title is examined.
  const recording::ThinnedPolyline line;
  odetable::DrawnRun odetable_run{read("0"), read("1"), read("1"), read("0.2"), read("0.1"), 2, 2};
  EXPECT_NE(odetable::picture_of(odetable_run, line).find(">Euler's method: y' = (y\u00b2 + x) / (x\u00b2 + y\u00b3)</text>"),
            std::string::npos);
  odetable_run.function = "x+y";
  EXPECT_NE(odetable::picture_of(odetable_run, line).find(">Euler's method: y' = x+y</text>"), std::string::npos);
}

// `final_count` determines the nodes, while `counts` feeds the panel of estimates and decides
// whether its x axis can be logarithmic.
struct NodesCase {
  const char* lower;
  const char* upper;
  std::int64_t final_count;
  std::vector<double> counts;
  std::vector<double> nodes;  // shown, as fractions of the way from a to b
};

// Every k-th of (0, 1/2n, ..., 1), and the last.
std::vector<double> every(int k, int n) {
  std::vector<double> fractions;
  // The loop stops short of 2n so that the end point is added exactly once, whether or not k
  // divides 2n. For k = 1, n = 2 the result is 0, 0.25, 0.5, 0.75, 1.
  for (int i = 0; i < 2 * n; i += k) fractions.push_back(i / (2.0 * n));
  fractions.push_back(1);
  return fractions;
}

// Reversed limits, a negative count (the sum takes f(a) and f(b) alone), equal limits, and so
// many nodes that only every k-th is drawn, and the last.
TEST(IntegralPicture, TheNodesOfAnyCount) {
  // The last three cases surround the thinning: n = 1000 has 2001 nodes and all are drawn; n =
  // 1001 has 2003, so every second is taken, 1002 with the end; n = 16384 has 32769, so every 17th
  // is taken, 1929 with the end.
  const std::vector<NodesCase> cases = {
      {"1", "0", 2, {2}, every(1, 2)},
      {"0", "1", -8, {-4, -8}, {0, 1}},
      {"0.5", "0.5", 1, {1}, {0, 0.5, 1}},
      {"-0.5", "3", 1000, {1000}, every(1, 1000)},
      {"-0.5", "3", 1001, {1001}, every(2, 1001)},
      {"-0.5", "3", 16384, {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384}, every(17, 16384)},
  };
  for (const auto& c : cases) {
    // One estimate for each count keeps the two lists the same length; the value itself is not
    // checked here.
    const std::vector<double> estimates(c.counts.size(), 1e-3);
    const integral::DrawnRun run{2, read(c.lower), read(c.upper), read("0.0001"), c.counts, estimates, c.final_count};
    const auto probed = svg_probe::probe(integral::picture_of(run, integrand), svg_probe::Rendering::skipped);
    ASSERT_TRUE(probed.ok) << probed.output;
    const double a = std::stod(c.lower), b = std::stod(c.upper);
    std::vector<Point> expected;
    // Going from a by a signed width covers reversed limits too: from 1 to 0, the fraction 0.25
    // lands on 0.75.
    for (const double t : c.nodes) expected.push_back({a + (b - a) * t, integrand(a + (b - a) * t)});
    expect_points(probed.panels.at(0), pairs(probed.panels.at(0).only("nodes")), expected, "nodes for " + std::to_string(c.final_count));
    // A negative count has no logarithm, so the run that starts at -4 must fall back to a linear
    // axis.
    EXPECT_EQ(probed.panels.at(1).x_logarithmic, c.counts.front() > 0);
  }
}

// linsolve ------------------------------------------------------------------------------------

// The example system (4 1; 2 5) x = (9 12): the first approximation and five sweeps.
TEST(LinsolvePicture, TheLargestChangeOfEachSweepAndEps) {
  // Six rows give five changes, because the first is only the starting point. The first change is
  // the larger of |1.65 - 2.25| = 0.6 and |1.5 - 2.4| = 0.9; the fifth, 0.009, is the first below
  // eps.
  const std::vector<std::vector<double>> sweeps = {{2.25, 2.4}, {1.65, 1.5}, {1.875, 1.74}, {1.815, 1.65}, {1.8375, 1.674}, {1.8315, 1.665}};
  linsolve::SweepChanges changes;
  for (const auto& components : sweeps) changes.add(components);
  const linsolve::DrawnRun run{2, {Real(4), Real(1), Real(2), Real(5)}, {Real(9), Real(12)}, read("0.01")};
  const std::string svg = linsolve::picture_of(run, changes);
  EXPECT_NE(svg.find("order 2, eps 0.01; A = (4 1; 2 5), B = (9 12); 5 sweeps"), std::string::npos);
  const auto probed = svg_probe::probe(svg);
  svg_probe::expect_rendered(probed, static_cast<int>(height(svg)));
  const auto& panel = probed.panels.at(0);
  EXPECT_TRUE(panel.y_logarithmic);
  expect_points(panel, pairs(panel.only("changes")), {{1, 0.9}, {2, 0.24}, {3, 0.09}, {4, 0.024}, {5, 0.009}}, "changes");
  ASSERT_EQ(panel.only("eps").numbers.size(), 1u);
  EXPECT_TRUE(panel.near_y(panel.only("eps").numbers[0], 0.01));
}

// A run of many sweeps is drawn from a few thousand of them, the last among them; a system too
// large to show in the title is left out of it; the empty system draws nothing.
TEST(LinsolvePicture, ManySweepsLargeSystemsAndNone) {
  linsolve::SweepChanges changes;
  std::vector<double> x(12, 1);
  for (int sweep = 0; sweep <= 100000; ++sweep) {
    // Component 3 moves by 0.9999^sweep and the others by half that, so the largest change of each
    // sweep has a closed form to compare with. Sweep 0 only makes the first approximation, hence
    // 100001 calls to `add` but 100000 sweeps.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] -= (i == 3 ? 1.0 : 0.5) * std::pow(0.9999, sweep);
    changes.add(x);
  }
  EXPECT_EQ(changes.sweeps(), 100000);
  const linsolve::DrawnRun large{12, std::vector<Real>(144, Real(3)), std::vector<Real>(12, Real(1)), read("1e-9")};
  const std::string svg = linsolve::picture_of(large, changes);
  EXPECT_EQ(svg.find("A = ("), std::string::npos);
  const auto probed = svg_probe::probe(svg, svg_probe::Rendering::skipped);
  ASSERT_TRUE(probed.ok) << probed.output;
  const auto& panel = probed.panels.at(0);
  const std::vector<Point> drawn = pairs(panel.only("changes"));
  // The bounds leave the choice of sweeps open but require a real thinning that still has enough
  // points to show the curve.
  ASSERT_GE(drawn.size(), 1000u);
  ASSERT_LE(drawn.size(), 2001u);
  EXPECT_TRUE(panel.near_x(drawn.back().x, 100000));
  for (const Point p : drawn) ASSERT_TRUE(panel.near_y(p.y, std::pow(0.9999, p.x))) << p.x << ", " << p.y;  // the change of x4

  const auto empty = svg_probe::probe(linsolve::picture_of({0, {}, {}, read("0.01")}, linsolve::SweepChanges()),
                                      svg_probe::Rendering::skipped);
  ASSERT_TRUE(empty.ok) << empty.output;
  // The shape must still be present, without any numbers, for `only` to be usable here.
  EXPECT_TRUE(empty.panels.at(0).only("changes").numbers.empty());
}

// odetable ------------------------------------------------------------------------------------

// Euler steps of y' = (y^2 + x) / (x^2 + y^3) from (0, 1) by `step`, a row every `per_row` steps.
recording::ThinnedPolyline euler(int steps, double step, int per_row, std::vector<Point>& all, std::vector<Point>& rows) {
  recording::ThinnedPolyline line;
  double x = 0, y = 1;
  for (int i = 0; i <= steps; ++i) {
    const bool row = i % per_row == 0;
    line.add({x, y}, row);
    all.push_back({x, y});
    if (row) rows.push_back({x, y});
    // y advances before x because the slope belongs to the old point. From (0, 1) with step 0.1
    // the slope is 1, giving y = 1.1 and only then x = 0.1.
    y += (y * y + x) / (x * x + y * y * y) * step;
    x += step;
  }
  return line;
}

TEST(OdetablePicture, TheEulerPolylineWithTheRows) {
  std::vector<Point> all, rows;
  // Twelve steps of 0.1 carry the line to x = 1.2, past the bound 1, so the mark at the right
  // bound is distinct from the end of the polyline.
  const recording::ThinnedPolyline line = euler(12, 0.1, 2, all, rows);
  const std::string svg = odetable::picture_of({read("0"), read("1"), read("1"), read("0.2"), read("0.1"), 2, 2}, line);
  EXPECT_NE(svg.find("x from 0 to 1, y = 1 at the start, print step 0.2, step 0.1; steps per row: 2"), std::string::npos);
  const auto probed = svg_probe::probe(svg);
  svg_probe::expect_rendered(probed, static_cast<int>(height(svg)));
  const auto& panel = probed.panels.at(0);
  expect_points(panel, pairs(panel.only("euler")), all, "every step");
  expect_points(panel, pairs(panel.only("rows")), rows, "rows");
  ASSERT_EQ(panel.only("right-bound").numbers.size(), 1u);
  EXPECT_TRUE(panel.near_x(panel.only("right-bound").numbers[0], 1)) << "b is marked";
  EXPECT_TRUE(panel.in_legend("right-bound"));
}

// `steps_per_row` is `rounded_ratio` reduced to a signed 16-bit value: 40000 becomes 40000 - 65536
// = -25536, and 65537 becomes 1.
struct StepsPerRowCase {
  std::int32_t rounded_ratio;
  std::int16_t steps_per_row;
  std::string said;
};

// The steps between rows as the program counts them, and a count that wrapped in 16 bits said so.
TEST(OdetablePicture, TheSubtitleSaysTheStepsPerRowAsTheProgramCountsThem) {
  // The count said is the 16-bit value read as unsigned, with 0 standing for a full cycle of
  // 65536. The note on wrapping appears only where that count differs from the ratio, so 40000
  // goes without it although its signed form is negative.
  const std::vector<StepsPerRowCase> cases = {
      {2, 2, "; steps per row: 2</text>"},  // the end of the subtitle
      {40000, -25536, "; steps per row: 40000</text>"},
      {65537, 1, "; steps per row: 1 (print step / step = 65537, wrapped in 16 bits)"},
      {0, 0, "; steps per row: 65536 (print step / step = 0, wrapped in 16 bits)"},
      {-2, -2, "; steps per row: 65534 (print step / step = -2, wrapped in 16 bits)"},
  };
  std::vector<Point> all, rows;
  const recording::ThinnedPolyline line = euler(4, 0.1, 2, all, rows);
  for (const auto& c : cases) {
    const std::string svg =
        odetable::picture_of({read("0"), read("1"), read("1"), read("0.2"), read("0.1"), c.rounded_ratio, c.steps_per_row}, line);
    EXPECT_NE(svg.find(c.said), std::string::npos) << c.rounded_ratio << "\n" << svg.substr(0, 800);
  }
}

// 200 000 steps, a row every 2 500: every row is drawn, on a polyline of a few thousand points.
TEST(OdetablePicture, ALongRunIsThinnedKeepingTheRows) {
  std::vector<Point> all, rows;
  // The run ends near x = 2 and has 200000 / 2500 + 1 = 81 rows, the starting point among them.
  const recording::ThinnedPolyline line = euler(200000, 1e-5, 2500, all, rows);
  const auto probed = svg_probe::probe(odetable::picture_of({read("0"), read("2"), read("1"), read("0.025"), read("0.00001"), 2500, 2500}, line),
                                       svg_probe::Rendering::skipped);
  ASSERT_TRUE(probed.ok) << probed.output;
  const auto& panel = probed.panels.at(0);
  expect_points(panel, pairs(panel.only("rows")), rows, "rows");
  const std::vector<Point> drawn = pairs(panel.only("euler"));
  EXPECT_LE(drawn.size(), 2 * recording::ThinnedPolyline::default_limit + 1);
  EXPECT_TRUE(panel.near_x(drawn.back().x, all.back().x));
  std::size_t row = 0;
  for (const Point p : drawn) {
    // Both lists run in increasing x, so one pass suffices: `row` moves on only when the row
    // awaited is met, and a row absent from the polyline would hold it there to the end.
    if (row < rows.size() && panel.near_x(p.x, rows[row].x)) ++row;
  }
  EXPECT_EQ(row, rows.size()) << "the rows on the polyline";
}

// chordroot -----------------------------------------------------------------------------------

std::vector<chordroot::DrawnChord> chord_steps(double a, double b, int steps) {
  std::vector<chordroot::DrawnChord> result;
  for (int i = 0; i < steps; ++i) {
    // Where the straight line through (a, f(a)) and (b, f(b)) crosses the axis. For 1 and 1.5 this
    // is 1.25 / 1.175, about 1.0638.
    const double c = (cubic(b) * a - cubic(a) * b) / (cubic(b) - cubic(a));
    // Stored before the interval shrinks, so a and b are the ends of the chord that produced c.
    result.push_back({a, b, c, cubic(c)});
    // Keeps the part where the sign changes. At 1.0638 the cubic is about -0.099 against 0.15 at
    // a, so b moves to c.
    if (cubic(a) * cubic(c) < 0) {
      b = c;
    } else {
      a = c;
    }
  }
  return result;
}

TEST(ChordrootPicture, TheChordsTheirPointsOnTheAxisAndTheRoot) {
  const std::vector<chordroot::DrawnChord> steps = chord_steps(1, 1.5, 3);
  const std::string svg = chordroot::picture_of({read("1"), read("1.5"), read("0.0001"), steps}, cubic);
  EXPECT_NE(svg.find("interval from 1 to 1.5, accuracy 0.0001; 3 chord steps"), std::string::npos);
  const auto probed = svg_probe::probe(svg);
  svg_probe::expect_rendered(probed, static_cast<int>(height(svg)));
  const auto& panel = probed.panels.at(0);
  expect_curve(panel, panel.only("curve"), cubic, 0.95, 1.55);  // a tenth of the width around it
  std::vector<Point> ends, points;
  for (const auto& s : steps) {
    // Each chord adds its two ends on the curve, so three chords make six points in the order of
    // the steps.
    ends.insert(ends.end(), {{s.a, cubic(s.a)}, {s.b, cubic(s.b)}});
    points.push_back({s.c, 0});
  }
  expect_points(panel, pairs(panel.only("chords")), ends, "chords");
  expect_points(panel, pairs(panel.only("chord-points")), points, "chord points");
  // The root is marked at the last c with its actual function value, not on the axis like the
  // chord points.
  expect_points(panel, pairs(panel.only("root")), {{steps.back().c, steps.back().f_c}}, "root");
}

// A refused interval (no step), equal bounds, and a run of more chords than are drawn: the first
// and the last 200.
TEST(ChordrootPicture, NoChordsEqualBoundsAndVeryManyChords) {
  const auto refused = svg_probe::probe(chordroot::picture_of({read("1"), read("2"), read("0.0001"), {}}, cubic),
                                        svg_probe::Rendering::skipped);
  ASSERT_TRUE(refused.ok) << refused.output;
  EXPECT_TRUE(refused.panels.at(0).only("chords").numbers.empty());
  // Without a step there is no root to mark, so the shape is absent altogether, whereas the chords
  // are present but empty.
  EXPECT_TRUE(refused.panels.at(0).all("root").empty());
  expect_curve(refused.panels.at(0), refused.panels.at(0).only("curve"), cubic, 0.9, 2.1);

  const auto equal = svg_probe::probe(chordroot::picture_of({read("3"), read("3"), read("0.0001"), {}}, cubic),
                                      svg_probe::Rendering::skipped);
  ASSERT_TRUE(equal.ok) << equal.output;
  // A tenth of a zero width would leave nothing to draw; the curve is expected 0.3 to each side of
  // 3 instead.
  expect_curve(equal.panels.at(0), equal.panels.at(0).only("curve"), cubic, 2.7, 3.3);

  std::vector<chordroot::DrawnChord> steps;
  const auto chord_point = [](int i) { return -3 + 0.006 * i; };
  // Made-up steps, not a real iteration: the points are 0.006 apart, from -3 to 2.994, so a drawn
  // position tells which step it came from.
  for (int i = 0; i < 1000; ++i) steps.push_back({chord_point(i), 3.5, chord_point(i), cubic(chord_point(i))});
  const auto many = svg_probe::probe(chordroot::picture_of({read("-3"), read("3.5"), read("0"), steps}, cubic),
                                     svg_probe::Rendering::skipped);
  ASSERT_TRUE(many.ok) << many.output;
  const auto& panel = many.panels.at(0);
  const std::vector<Point> points = pairs(panel.only("chord-points"));
  ASSERT_EQ(points.size(), 400u);
  EXPECT_EQ(pairs(panel.only("chords")).size(), 800u);
  for (std::size_t i = 0; i < 400; ++i) {
    // Drawn indices 0 to 199 are the first steps; 200 to 399 map to 800 to 999, the last ones.
    const int step = i < 200 ? static_cast<int>(i) : static_cast<int>(i) + 600;
    EXPECT_TRUE(panel.near_x(points[i].x, chord_point(step))) << i << ": " << points[i].x;
  }
}

}  // namespace
