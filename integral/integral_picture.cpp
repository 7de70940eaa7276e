#include "integral/integral_picture.h"

#include <algorithm>

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace integral {

using namespace recording;  // the drawing and its pieces

namespace {

constexpr std::int64_t most_nodes = 2000;  // spaces between the nodes shown

}  // namespace

std::string picture_of(const DrawnRun& run, const std::function<double(double)>& f) {
  const double a = run.lower.to_double();
  const double b = run.upper.to_double();
  const double eps = run.accuracy.to_double();
  Figure figure("Simpson's rule with step doubling: f(x) = " + (run.function.empty() ? "1 / (x + cos x)" : run.function),
                "steps " + std::to_string(run.steps) + ", from " + real::shortest_decimal(run.lower) + " to " +
                    real::shortest_decimal(run.upper) + ", accuracy " + real::shortest_decimal(run.accuracy) +
                    "; the sum written has n = " + std::to_string(run.final_count));

  Panel& integrand = figure.panel("The integrand and the Simpson nodes of the sum written", {"x"}, {"f(x)"});
  integrand.polyline(sampled(f, a, b), {colour::curve, "curve", "f(x)"});
  // The nodes a + i h / 2, i = 0 .. 2n, h = (b - a) / n; with no step (n <= 0) the sum takes f(a)
  // and f(b) alone. Of very many nodes, every k-th is shown, and the last.
  const std::int64_t n = run.final_count;
  const std::int64_t last = n > 0 ? 2 * n : 1;
  const std::int64_t stride = (last + most_nodes - 1) / most_nodes;
  std::vector<Point> nodes;
  const auto node = [&](std::int64_t i) {
    const double x = n > 0 ? a + (b - a) * static_cast<double>(i) / static_cast<double>(last) : (i == 0 ? a : b);
    nodes.push_back({x, f(x)});
  };
  for (std::int64_t i = 0; i < last; i += stride) node(i);
  node(last);
  integrand.dots(std::move(nodes), {colour::marks, "nodes",
                                    "Simpson nodes, n = " + std::to_string(n) +
                                        (stride > 1 ? " (1 in " + std::to_string(stride) + " shown)" : "")});

  // The counts double: on a logarithmic axis while they are positive.
  const bool positive = std::all_of(run.counts.begin(), run.counts.end(), [](double c) { return c > 0; });
  const bool some_zero = std::any_of(run.estimates.begin(), run.estimates.end(), [](double e) { return e == 0; });
  Panel& doubling = figure.panel(std::string("The estimate of each doubling") + (some_zero ? " (an estimate of 0 cannot be shown)" : ""),
                                 {"n", positive ? Scale::logarithmic : Scale::linear}, {"|S(n) - S(2n)| / 15", Scale::logarithmic});
  std::vector<Point> estimates;
  for (std::size_t i = 0; i < std::min(run.counts.size(), run.estimates.size()); ++i) {
    estimates.push_back({run.counts[i], run.estimates[i]});
  }
  doubling.polyline(estimates, {colour::steps, "estimate-line", ""});
  doubling.dots(std::move(estimates), {colour::steps, "estimates", "estimate"});
  doubling.horizontal_line(eps, {colour::reference, "accuracy", "accuracy " + real::shortest_decimal(run.accuracy)});
  return figure.svg();
}

}  // namespace integral
