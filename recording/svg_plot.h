#pragma once
// A small SVG drawing over plain double: a figure of panels one below the other, each with two
// axes (linear or logarithmic) with ticks and labels, and in it polylines, dots, segments and
// horizontal and vertical reference lines, the axes' ranges taken from what is drawn, and notes
// under a panel's heading. A logarithmic axis labels its decades as 10 with the exponent raised;
// the left margin is as wide as the widest label of the y axis needs; the legend lists only what
// is drawn. The result is one
// standalone SVG file. A point that cannot be drawn (not finite, beyond 1e300 in magnitude, or
// below 1e-300 on a logarithmic axis) is left out, never an error: a polyline breaks there.

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace recording {

// The colours of the pictures.
namespace colour {
inline const std::string curve = "#1f5fa8";
inline const std::string marks = "#d62728";
inline const std::string steps = "#2b8a3e";
inline const std::string reference = "#7f7f7f";
}  // namespace colour

// v in a few significant digits (`digits`, trailing zeros dropped), as a text in a picture.
std::string plot_number(double v, int digits = 6);

struct Point {
  double x;
  double y;
};

// f at `intervals` + 1 evenly spaced x from `from` to `to`, both included: a curve to draw.
std::vector<Point> sampled(const std::function<double(double)>& f, double from, double to, int intervals = 800);

enum class Scale { linear, logarithmic };

struct Axis {
  std::string label;
  Scale scale = Scale::linear;
};

// How an item is drawn: its colour (an SVG colour), its role (the SVG class of its elements, by
// which a reader of the file finds them) and its text in the legend (none when empty).
struct Style {
  std::string colour;
  std::string role;
  std::string legend;
};

class Panel {
 public:
  enum class Kind { polyline, dots, segments, horizontal_line, vertical_line };
  struct Item {
    Kind kind;
    std::vector<Point> points;  // segments: their ends in pairs; a horizontal line: its height in y,
                                // a vertical one its place in x
    Style style;
  };

  Panel(std::string heading, Axis x, Axis y) : heading_(std::move(heading)), x_(std::move(x)), y_(std::move(y)) {}

  void polyline(std::vector<Point> points, Style style) { items_.push_back({Kind::polyline, std::move(points), std::move(style)}); }
  void dots(std::vector<Point> points, Style style) { items_.push_back({Kind::dots, std::move(points), std::move(style)}); }
  void segments(const std::vector<std::array<Point, 2>>& segments, Style style);
  // A line across the panel at height y.
  void horizontal_line(double y, Style style) { items_.push_back({Kind::horizontal_line, {{0, y}}, std::move(style)}); }
  // A line from the bottom of the panel to its top at x.
  void vertical_line(double x, Style style) { items_.push_back({Kind::vertical_line, {{x, 0}}, std::move(style)}); }
  // A line of text under the heading: what the panel cannot show, say.
  void note(std::string text) { notes_.push_back(std::move(text)); }

  const std::string& heading() const { return heading_; }
  const Axis& x_axis() const { return x_; }
  const Axis& y_axis() const { return y_; }
  const std::vector<Item>& items() const { return items_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::string heading_;
  Axis x_;
  Axis y_;
  std::vector<Item> items_;
  std::vector<std::string> notes_;
};

class Figure {
 public:
  static constexpr int width = 800;
  static constexpr int panel_height = 340;

  explicit Figure(std::string title, std::string subtitle = {}) : title_(std::move(title)), subtitle_(std::move(subtitle)) {}

  // A new panel below the others (the panels already made stay where they are).
  Panel& panel(std::string heading, Axis x, Axis y) { return panels_.emplace_back(std::move(heading), std::move(x), std::move(y)); }

  // The height of the picture, in the same units as the width (pixels when rendered as is).
  int height() const;
  // The picture as a standalone SVG document.
  std::string svg() const;

 private:
  int title_height() const { return subtitle_.empty() ? 36 : 56; }

  std::string title_;
  std::string subtitle_;
  std::deque<Panel> panels_;
};

}  // namespace recording
