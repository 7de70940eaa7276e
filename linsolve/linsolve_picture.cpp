#include "linsolve/linsolve_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace linsolve {

using namespace recording;  // the drawing and its pieces

namespace {

// The longest line of the typed matrix and right-hand side shown under the title.
constexpr std::size_t longest_system_line = 100;

// "A = (4 1; 2 5), B = (9 12)": the system as typed, when it is short enough to read; a large
// one is given up at the first number past the length, not formatted whole.
std::string system_text(const DrawnRun& run) {
  const auto order = static_cast<std::size_t>(std::max<int>(run.order, 0));
  if (order == 0 || run.A.size() != order * order || run.B.size() != order) return "";
  std::string text = "A = (";
  for (std::size_t i = 0; i < run.A.size() && text.size() <= longest_system_line; ++i) {
    if (i > 0) text += i % order == 0 ? "; " : " ";
    text += real::shortest_decimal(run.A[i]);
  }
  text += "), B = (";
  for (std::size_t i = 0; i < run.B.size() && text.size() <= longest_system_line; ++i) {
    text += (i > 0 ? " " : "") + real::shortest_decimal(run.B[i]);
  }
  text += ")";
  return text.size() <= longest_system_line ? text : "";
}

}  // namespace

void SweepChanges::add(std::span<const double> components) {
  if (sweeps_ >= 0) {
    double largest = 0;
    for (std::size_t i = 0; i < std::min(components.size(), previous_.size()); ++i) {
      largest = std::max(largest, std::abs(components[i] - previous_[i]));
    }
    changes_.add({static_cast<double>(sweeps_ + 1), largest}, false);
  }
  ++sweeps_;
  previous_.assign(components.begin(), components.end());
}

std::string picture_of(const DrawnRun& run, const SweepChanges& sweeps) {
  const std::string system = system_text(run);
  Figure figure("Simple iteration (Jacobi) for A x = B",
                "order " + std::to_string(run.order) + ", eps " + real::shortest_decimal(run.eps) + (system.empty() ? "" : "; " + system) +
                    "; " + std::to_string(std::max<std::int64_t>(sweeps.sweeps(), 0)) + " sweeps");
  std::vector<Point> changes = sweeps.changes().points();
  const bool some_zero = std::any_of(changes.begin(), changes.end(), [](Point p) { return p.y == 0; });
  Panel& panel = figure.panel(std::string("The largest change of a component in each sweep") +
                                  (some_zero ? " (a change of 0 cannot be shown)" : ""),
                              {"sweep"}, {"max |x(k) - x(k-1)|", Scale::logarithmic});
  panel.polyline(changes, {colour::steps, "change-line", ""});
  panel.dots(std::move(changes), {colour::steps, "changes", "largest change"});
  panel.horizontal_line(run.eps.to_double(), {colour::reference, "eps", "eps " + real::shortest_decimal(run.eps)});
  return figure.svg();
}

}  // namespace linsolve
