/*
 * Reduces the sweeps to one number each, the largest change of a component, and draws these
 * numbers as an SVG figure. SweepChanges is fed while the iteration runs and keeps just the
 * previous components for comparison. Afterwards picture_of combines its points with the typed
 * system, and adds notes for values that a logarithmic axis cannot show.
 */
#include "linsolve/linsolve_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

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
  // A negative order is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned number.
  const auto order = static_cast<std::size_t>(std::max<int>(run.order, 0));
  if (order == 0 || run.A.size() != order * order || run.B.size() != order) return "";
  std::string text = "A = (";
  for (std::size_t i = 0; i < run.A.size() && text.size() <= longest_system_line; ++i) {
    // A new row starts where i is a multiple of the order: with order 2, the elements 4 1 2 5
    // become "4 1; 2 5".
    if (i > 0) text += i % order == 0 ? "; " : " ";
    text += real::shortest_decimal(run.A[i]);
  }
  text += "), B = (";
  for (std::size_t i = 0; i < run.B.size() && text.size() <= longest_system_line; ++i) {
    text += (i > 0 ? " " : "") + real::shortest_decimal(run.B[i]);
  }
  text += ")";
  // The text only grows, so a loop that ended early always leads to the empty result here, and a
  // cut-off system is never shown.
  return text.size() <= longest_system_line ? text : "";
}

// The picture's words in the language of the help.
struct Words {
  std::string_view title, order, eps, before_sweeps, after_sweeps, heading, sweep, largest_change, zero_change, eps_not_drawn;
};

// The values follow the order of the fields in Words. The sweep count stands between before_sweeps
// and after_sweeps, so a language can put its word on either side and leave the other empty.
constexpr Words english{
    "Simple iteration (Jacobi) for A x = B", "order ", ", eps ", "", " sweeps",
    "The largest change of a component in each sweep", "sweep", "largest change",
    "a change of 0 cannot be shown on the logarithmic axis", " is not above 0: no line for it on the logarithmic axis",
};

constexpr Words russian{
    "Простая итерация (Якоби) для A x = B", "порядок ", ", eps ", "итераций: ", "",
    "Наибольшее изменение компоненты на каждой итерации", "итерация", "наибольшее изменение",
    "изменение 0 нельзя показать на логарифмической оси", " не больше 0: на логарифмической оси его линии нет",
};

}  // namespace

void SweepChanges::add(std::span<const double> components) {
  // The count starts at -1, so the first call just stores the first approximation. With (2.25,
  // 2.4) followed by (1.65, 1.5), the second call adds the point (1, 0.9).
  if (sweeps_ >= 0) {
    double largest = 0;
    for (std::size_t i = 0; i < std::min(components.size(), previous_.size()); ++i) {
      largest = std::max(largest, std::abs(components[i] - previous_[i]));
    }
    changes_.add({static_cast<double>(sweeps_ + 1), largest}, false);
  }
  ++sweeps_;
  // The components are copied after the comparison, since the caller reuses its buffer for the
  // next sweep.
  previous_.assign(components.begin(), components.end());
}

std::string picture_of(const DrawnRun& run, const SweepChanges& sweeps, rt::Language language) {
  const Words& words = language == rt::Language::russian ? russian : english;
  const auto text = [](std::string_view w) { return std::string(w); };
  const std::string system = system_text(run);
  const std::string eps = real::shortest_decimal(run.eps);
  // The sweep count is still -1 when nothing was reported, as for an empty system, and is then
  // shown as 0.
  Figure figure(text(words.title), text(words.order) + std::to_string(run.order) + text(words.eps) + eps +
                                       (system.empty() ? "" : "; " + system) + "; " + text(words.before_sweeps) +
                                       std::to_string(std::max<std::int64_t>(sweeps.sweeps(), 0)) + text(words.after_sweeps));
  std::vector<Point> changes = sweeps.changes().points();
  // A change of exactly 0 comes from a sweep that left every component as it was.
  const bool some_zero = std::any_of(changes.begin(), changes.end(), [](Point p) { return p.y == 0; });
  Panel& panel = figure.panel(text(words.heading), {text(words.sweep)}, {"max |x(k) - x(k-1)|", Scale::logarithmic});
  if (some_zero) panel.note(text(words.zero_change));
  // eps's line stands on the logarithmic axis only above 0.
  const std::string eps_legend = "eps " + eps;
  if (!(run.eps.to_double() > 0)) panel.note(eps_legend + text(words.eps_not_drawn));
  // The line has to be added before the dots, because the next call moves the points away.
  panel.polyline(changes, {colour::steps, "change-line", ""});
  panel.dots(std::move(changes), {colour::steps, "changes", text(words.largest_change)});
  panel.horizontal_line(run.eps.to_double(), {colour::reference, "eps", eps_legend});
  return figure.svg();
}

}  // namespace linsolve
