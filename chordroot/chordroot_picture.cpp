/*
 * Turns the data of a finished run into an SVG figure with one panel: the curve of f, the axis,
 * the chords, their points on the axis and the last point found. The title and labels come from a
 * table of words chosen by language, while the numbers come from the run. The curve and the chord
 * ends are computed afresh with the f passed in, so that f must be the function the run used.
 */
#include "chordroot/chordroot_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace chordroot {

using namespace recording;  // the drawing and its pieces

namespace {

// Of more chords than this, the first and the last half of it are drawn.
constexpr std::size_t most_chords = 400;

// The picture's words in the language of the help.
struct Words {
  // The step count stands between before_steps and after_steps, because the languages order it
  // differently: "5 chord steps", but "шагов хорд: 5".
  std::string_view title, from, to, accuracy, no_step, before_steps, after_steps;
  std::string_view heading, chords, first_and_last, chord_points, root;
};

// The strings are matched to the fields by position, so a new field needs its text at the same
// place in both tables.
constexpr Words english{
    "The method of chords: ", "interval from ", " to ", ", accuracy ", "no chord step", "",
    " chord steps", "f and the chords", "chords", " (the first and last ", "chord points on the axis", "root found: c = ",
};

constexpr Words russian{
    "Метод хорд: ", "интервал от ", " до ", ", точность ", "ни одного шага хорд", "шагов хорд: ",
    "", "f и хорды", "хорды", " (первые и последние ", "точки хорд на оси", "найденный корень: c = ",
};

}  // namespace

std::string picture_of(const DrawnRun& run, const std::function<double(double)>& f, rt::Language language) {
  const Words& words = language == rt::Language::russian ? russian : english;
  const auto text = [](std::string_view w) { return std::string(w); };
  const double a = run.a.to_double();
  const double b = run.b.to_double();
  const std::size_t count = run.steps.size();
  const std::string equation = run.function.empty() ? "x\u00b3 - 7.1 x + 6.25" : run.function;
  Figure figure(text(words.title) + equation + " = 0",
                text(words.from) + real::shortest_decimal(run.a) + text(words.to) + real::shortest_decimal(run.b) +
                    text(words.accuracy) + real::shortest_decimal(run.eps) + "; " +
                    (count == 0 ? text(words.no_step) : text(words.before_steps) + std::to_string(count) + text(words.after_steps)));

  // The interval and a tenth of its width on either side.
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  // For 1 to 1.5 the margin is 0.05, so the curve runs from 0.95 to 1.55. Equal bounds have no
  // width, and the margin then comes from their size, but is at least 0.1, so that the curve still
  // has a range.
  const double margin = high > low ? (high - low) / 10 : std::max(1.0, std::abs(low)) / 10;
  Panel& panel = figure.panel(text(words.heading), {"x"}, {"f(x)"});
  panel.polyline(sampled(f, low - margin, high + margin), {colour::curve, "curve", "f(x)"});
  panel.horizontal_line(0, {colour::reference, "axis", ""});

  std::vector<std::array<Point, 2>> chords;
  std::vector<Point> points;
  for (std::size_t i = 0; i < count; ++i) {
    // Jumps over the middle of a long run. With 1000 steps, i goes from 0 to 199, then from 800 to
    // 999, which makes 400 chords. The jump lands beyond 200, so it happens once.
    if (count > most_chords && i == most_chords / 2) i = count - most_chords / 2;
    const DrawnChord& s = run.steps[i];
    chords.push_back({Point{s.a, f(s.a)}, Point{s.b, f(s.b)}});
    points.push_back({s.c, 0});
  }
  const std::string shown = count > most_chords ? text(words.first_and_last) + std::to_string(most_chords / 2) + ")" : "";
  panel.segments(chords, {colour::steps, "chords", text(words.chords) + shown});
  panel.dots(std::move(points), {colour::steps, "chord-points", text(words.chord_points)});
  // The last point is taken from the run itself and not from the thinned list. It is marked also
  // when the accuracy was not reached; without steps, back() would have no element to return.
  if (count > 0) {
    const DrawnChord& last = run.steps.back();
    panel.dots({{last.c, last.f_c}}, {colour::marks, "root",
                                      text(words.root) + plot_number(last.c) + ", f(c) = " + plot_number(last.f_c, 3)});
  }
  return figure.svg();
}

}  // namespace chordroot
