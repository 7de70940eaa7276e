/*
 * Draws an odetable run as an SVG figure: the Euler polyline, dots for the table's rows and a
 * vertical line at the right bound. The title gives the equation, and the line under it the inputs
 * and the number of steps between rows. That number is worked out again from the stored 16-bit
 * count, so that it tells what the run really did.
 */
#include "odetable/odetable_picture.h"

#include <string_view>

#include "real/real_shortest.h"
#include "recording/svg_plot.h"

namespace odetable {

using namespace recording;  // the drawing and its pieces

namespace {

// The picture's words in the language of the help.
struct Words {
  std::string_view title, from, to, start, print_step, step, before_count, after_count, wrapped, wrapped_end;
  std::string_view heading, euler_steps, rows;
};

// Both tables are filled by position, so a field added to Words or moved needs the same change in
// each.
constexpr Words english{
    "Euler's method: y' = ",
    "x from ", " to ", " at the start", ", print step ", ", step ", "steps per row: ", "",
    " (print step / step = ", ", wrapped in 16 bits)",
    "The Euler polyline and the rows of the table", "Euler steps", "table rows",
};

constexpr Words russian{
    "Метод Эйлера: y' = ",
    "x от ", " до ", " в начале", ", шаг печати ", ", шаг ", "шагов между строками: ", "",
    " (шаг печати / шаг = ", ", усечено до 16 бит)",
    "Ломаная Эйлера и строки таблицы", "шаги Эйлера", "строки таблицы",
};

}  // namespace

std::string picture_of(const DrawnRun& run, const ThinnedPolyline& steps, rt::Language language) {
  const Words& words = language == rt::Language::russian ? russian : english;
  const auto text = [](std::string_view w) { return std::string(w); };
  // The steps between rows as the program counts them: the 16-bit count read without its sign,
  // 0 as 65536; when that is not the rounded ratio, the count has wrapped.
  const std::int64_t per_row = run.steps_per_row > 0 ? run.steps_per_row : 65536 + run.steps_per_row;
  // A ratio of 40000 is stored as -25536 and read back as 40000, so nothing is added. A ratio of
  // 70000 is stored as 4464, which differs, and the text then gives both numbers.
  const std::string count = text(words.before_count) + std::to_string(per_row) + text(words.after_count) +
                            (per_row == run.rounded_ratio ? ""
                                                          : text(words.wrapped) + std::to_string(run.rounded_ratio) + text(words.wrapped_end));
  const std::string b = real::shortest_decimal(run.right_bound);
  // An empty function text stands for the built-in right-hand side.
  const std::string slope = run.function.empty() ? "(y\u00b2 + x) / (x\u00b2 + y\u00b3)" : run.function;
  Figure figure(text(words.title) + slope, text(words.from) + real::shortest_decimal(run.left_bound) + text(words.to) + b + ", y = " +
                                       real::shortest_decimal(run.initial_y) + text(words.start) + text(words.print_step) +
                                       real::shortest_decimal(run.print_step) + text(words.step) + real::shortest_decimal(run.step) +
                                       "; " + count);
  Panel& panel = figure.panel(text(words.heading), {"x"}, {"y"});
  panel.polyline(steps.points(), {colour::curve, "euler", text(words.euler_steps)});
  panel.dots(steps.marked_points(), {colour::marks, "rows", text(words.rows)});
  // Rows are written up to half a step beyond the right bound, and the last row's steps go on past
  // that limit, so the curve and even a dot can lie to the right of this line.
  panel.vertical_line(run.right_bound.to_double(), {colour::reference, "right-bound", "b = " + b});
  return figure.svg();
}

}  // namespace odetable
