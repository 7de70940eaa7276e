/*
 * Draws a finished run as an SVG figure of two panels: the integrand with its Simpson nodes, and
 * the estimates against the step counts. The run's numbers are turned to double for plotting,
 * while the captions print the Real values themselves as shortest decimals. The words come from
 * one of two tables chosen by language, and both panels are filled before the figure is rendered.
 */
#include "integral/integral_picture.h"

#include <algorithm>
#include <string_view>

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace integral {

using namespace recording;  // the drawing and its pieces

namespace {

constexpr std::int64_t most_nodes = 2000;  // spaces between the nodes shown

// The picture's words in the language of the help.
struct Words {
  // Both tables fill these fields by position, so a new or moved field must change in each.
  // `accuracy` has to begin with the two bytes of a comma and a space, which picture_of cuts off
  // with substr(2) for the legend.
  std::string_view title, steps, from, to, accuracy, sum_written;
  std::string_view integrand_heading, nodes, one_in, shown;
  std::string_view doubling_heading, estimate, zero_estimate, accuracy_not_drawn;
};

constexpr Words english{
    "Simpson's rule with step doubling: f(x) = ",
    "steps ", ", from ", " to ", ", accuracy ", "; the sum written has n = ",
    "The integrand and the Simpson nodes of the sum written", "Simpson nodes, n = ", " (1 in ", " shown)",
    "The estimate of each doubling", "estimate", "an estimate of 0 cannot be shown on the logarithmic axis",
    " is not above 0: no line for it on the logarithmic axis",
};

constexpr Words russian{
    "Формула Симпсона с удвоением числа шагов: f(x) = ",
    "шагов ", ", от ", " до ", ", точность ", "; записана сумма при n = ",
    "Подынтегральная функция и узлы Симпсона записанной суммы", "узлы Симпсона, n = ", " (показан 1 из ", ")",
    "Оценка при каждом удвоении", "оценка", "оценку 0 нельзя показать на логарифмической оси",
    " не больше 0: на логарифмической оси ее линии нет",
};

}  // namespace

std::string picture_of(const DrawnRun& run, const std::function<double(double)>& f, rt::Language language) {
  const Words& words = language == rt::Language::russian ? russian : english;
  const auto text = [](std::string_view w) { return std::string(w); };
  const double a = run.lower.to_double();
  const double b = run.upper.to_double();
  const double eps = run.accuracy.to_double();
  const std::string accuracy = real::shortest_decimal(run.accuracy);
  const std::string f_text = run.function.empty() ? "1 / (x + cos x)" : run.function;
  Figure figure(text(words.title) + f_text,
                text(words.steps) + std::to_string(run.steps) + text(words.from) + real::shortest_decimal(run.lower) +
                    text(words.to) + real::shortest_decimal(run.upper) + text(words.accuracy) + accuracy +
                    text(words.sum_written) + std::to_string(run.final_count));

  Panel& integrand = figure.panel(text(words.integrand_heading), {"x"}, {"f(x)"});
  integrand.polyline(sampled(f, a, b), {colour::curve, "curve", "f(x)"});
  // The nodes a + i h / 2, i = 0 .. 2n, h = (b - a) / n; with no step (n <= 0) the sum takes f(a)
  // and f(b) alone. Of very many nodes, every k-th is shown, and the last.
  const std::int64_t n = run.final_count;
  // Even i are the ends of steps and odd i the midpoints: n = 2 over [0, 1] gives last = 4 and the
  // nodes 0, 0.25, 0.5, 0.75, 1. Without steps, i = 0 and 1 stand for a and b.
  const std::int64_t last = n > 0 ? 2 * n : 1;
  // Division rounded up, so the loop below adds at most most_nodes nodes: n = 5000 gives last =
  // 10000 and stride 5, and n = 1000 gives stride 1, every node.
  const std::int64_t stride = (last + most_nodes - 1) / most_nodes;
  std::vector<Point> nodes;
  const auto node = [&](std::int64_t i) {
    const double x = n > 0 ? a + (b - a) * static_cast<double>(i) / static_cast<double>(last) : (i == 0 ? a : b);
    nodes.push_back({x, f(x)});
  };
  for (std::int64_t i = 0; i < last; i += stride) node(i);
  // The loop stops short of last, so this adds the end node exactly once, whether or not stride
  // divides last.
  node(last);
  integrand.dots(std::move(nodes), {colour::marks, "nodes",
                                    text(words.nodes) + std::to_string(n) +
                                        (stride > 1 ? text(words.one_in) + std::to_string(stride) + text(words.shown) : "")});

  // The counts double: on a logarithmic axis while they are positive.
  const bool positive = std::all_of(run.counts.begin(), run.counts.end(), [](double c) { return c > 0; });
  const bool some_zero = std::any_of(run.estimates.begin(), run.estimates.end(), [](double e) { return e == 0; });
  // Without comparisons `counts` is empty and all_of is true, so the axis is logarithmic; a zero
  // or negative count makes it linear.
  Panel& doubling = figure.panel(text(words.doubling_heading), {"n", positive ? Scale::logarithmic : Scale::linear},
                                 {"|S(n) - S(2n)| / 15", Scale::logarithmic});
  if (some_zero) doubling.note(text(words.zero_estimate));
  // The accuracy's line stands on the logarithmic axis only above 0.
  const std::string accuracy_legend = text(words.accuracy.substr(2)) + accuracy;
  if (!(eps > 0)) doubling.note(accuracy_legend + text(words.accuracy_not_drawn));
  std::vector<Point> estimates;
  for (std::size_t i = 0; i < std::min(run.counts.size(), run.estimates.size()); ++i) {
    estimates.push_back({run.counts[i], run.estimates[i]});
  }
  // The line takes the points before the dots do, because the move in the next call may leave the
  // vector empty.
  doubling.polyline(estimates, {colour::steps, "estimate-line", ""});
  doubling.dots(std::move(estimates), {colour::steps, "estimates", text(words.estimate)});
  doubling.horizontal_line(eps, {colour::reference, "accuracy", accuracy_legend});
  return figure.svg();
}

}  // namespace integral
