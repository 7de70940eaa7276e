#include "recording/svg_plot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace recording {

namespace {

using Kind = Panel::Kind;

// Beyond any Real by far, and small enough that differences of such values stay finite; on a
// logarithmic axis its reciprocal is the least, so that every decade's tick is a normal double.
constexpr double drawable_limit = 1e300;

bool drawable(double v, Scale scale) {
  return std::isfinite(v) && std::abs(v) <= drawable_limit && (scale == Scale::linear || v >= 1 / drawable_limit);
}

std::string escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      default: result += c;
    }
  }
  return result;
}

// A coordinate, to a hundredth of a pixel.
std::string coordinate(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2).ptr);
}

// ` name="value"`, the value a coordinate or text as it is.
std::string attribute(std::string_view name, double value) { return " " + std::string(name) + "=\"" + coordinate(value) + "\""; }
std::string attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + escaped(value) + "\"";
}

// A tick's value as its label: 15 significant digits at most, so that 0.1 + 0.2 reads 0.3.
std::string label(double v) { return plot_number(v, 15); }

double power_of_ten(int exponent) { return std::pow(10.0, exponent); }

constexpr double label_font = 11;
constexpr double exponent_font = 8;

// About the width of a legend's text at its font: a Latin character 6.5, a wider Cyrillic one 7.5.
double legend_width(std::string_view utf8) {
  double width = 0;
  for (const char c : utf8) {
    if ((c & 0xC0) != 0x80) width += static_cast<unsigned char>(c) < 0x80 ? 6.5 : 7.5;
  }
  return width;
}

// No less than the width a label's text takes at `font`: 0.7 of the size for a digit or a point
// (DejaVu Sans and Arial stay below it), 0.85 for the wider letters and signs of an exponent.
double text_width(std::string_view text, double font) {
  double width = 0;
  for (const char c : text) width += (c == 'e' || c == '+' ? 0.85 : 0.7) * font;
  return width;
}

// A tick's label as SVG markup, and its width. The ticks of a logarithmic axis are powers of ten:
// each is 10 with its exponent raised, so that every decade reads the same way (never
// 10000000000 beside 1e+16).
struct TickLabel {
  std::string markup;
  double width;
};

TickLabel tick_label(double v, Scale scale) {
  if (scale == Scale::logarithmic) {
    const std::string exponent = std::to_string(static_cast<int>(std::lround(std::log10(v))));
    return {"10<tspan class=\"exponent\" dy=\"-5\" font-size=\"8\">" + exponent + "</tspan>",
            text_width("10", label_font) + text_width(exponent, exponent_font)};
  }
  const std::string text = label(v);
  return {text, text_width(text, label_font)};
}

// The smallest and the largest of the values added.
struct Extent {
  void add(double v) {
    low = empty ? v : std::min(low, v);
    high = empty ? v : std::max(high, v);
    empty = false;
  }
  bool empty = true;
  double low = 0;
  double high = 0;
};

// An axis laid over an extent: its range (on a logarithmic axis in powers of ten), its ticks
// and where a value falls on it, as a fraction of its length.
struct AxisLayout {
  Scale scale;
  double low;
  double high;
  std::vector<double> ticks;
  std::vector<double> minor_ticks;  // unlabelled: 2 to 9 times each decade on a logarithmic axis

  double fraction(double v) const {
    const double t = scale == Scale::logarithmic ? std::log10(v) : v;
    return (t - low) / (high - low);
  }
};

// A little beyond the extent, ticks at 1, 2 or 5 times a power of ten, about six of them.
AxisLayout linear_axis(Extent extent) {
  if (extent.empty) extent = {false, 0, 1};
  double low = extent.low;
  double high = extent.high;
  const double middle = low / 2 + high / 2;
  // One value, or a range so narrow (near 0) that its ticks' step would be no normal double: a
  // range around it, around 0 for a value that small.
  constexpr double narrowest = 1e-290;
  if (high - low <= std::max(std::abs(middle) * 1e-10, narrowest)) {
    const double half = std::abs(middle) < narrowest ? 1 : std::abs(middle) / 2;
    low = middle - half;
    high = middle + half;
  }
  const double margin = (high - low) * 0.05;
  low -= margin;
  high += margin;
  const double raw = (high - low) / 6;
  const int exponent = static_cast<int>(std::floor(std::log10(raw)));
  const double mantissa = raw / power_of_ten(exponent);
  const int multiple = mantissa < 1.42 ? 1 : mantissa < 3.17 ? 2 : mantissa < 7.08 ? 5 : 10;  // the nearest on a log scale
  const double step = multiple * power_of_ten(exponent);
  AxisLayout axis{Scale::linear, low, high, {}, {}};
  for (double i = std::ceil(low / step); i <= std::floor(high / step) && axis.ticks.size() < 20; ++i) {
    // An integer times a power of ten, rounded once, so that 0.3 is the double nearest 0.3.
    axis.ticks.push_back(exponent >= 0 ? i * multiple * power_of_ten(exponent) : i * multiple / power_of_ten(-exponent));
  }
  return axis;
}

// The whole decades that hold the extent, ticks at powers of ten, at most about eight of them.
AxisLayout logarithmic_axis(Extent extent) {
  if (extent.empty) extent = {false, 1, 10};
  int low = static_cast<int>(std::floor(std::log10(extent.low)));
  int high = static_cast<int>(std::ceil(std::log10(extent.high)));
  if (low == high) {
    --low;
    ++high;
  }
  const int stride = (high - low + 8) / 8;
  const double margin = (high - low) * 0.03;
  AxisLayout axis{Scale::logarithmic, low - margin, high + margin, {}, {}};
  for (int k = low; k <= high; k += stride) axis.ticks.push_back(power_of_ten(k));
  if (stride == 1) {
    for (int k = low; k < high; ++k) {
      for (int multiple = 2; multiple <= 9; ++multiple) axis.minor_ticks.push_back(multiple * power_of_ten(k));
    }
  }
  return axis;
}

// Where a panel's values fall in the picture: the axes over what is drawn, and the frame of the
// plot area, the panel's top at `top`.
struct Frame {
  Frame(const Panel& panel, double top);

  bool drawable(Point p) const { return recording::drawable(p.x, x.scale) && recording::drawable(p.y, y.scale); }
  double px(double v) const { return left + x.fraction(v) * (right - left); }
  double py(double v) const { return lower - y.fraction(v) * (lower - upper); }

  AxisLayout x{};
  AxisLayout y{};
  double top;
  double left = 84;
  double right = Figure::width - 24;
  double upper = top + 34;  // and a line for each note
  double lower = top + Figure::panel_height - 52;
};

// The notes under the heading, a line each.
constexpr double note_height = 15;
// The y axis's title, rotated, stands about this far from the left edge of the picture: the
// widest tick label must end short of it.
constexpr double y_title_room = 30;
constexpr double tick_label_gap = 8;

Frame::Frame(const Panel& panel, double top) : top(top) {
  const Scale x_scale = panel.x_axis().scale;
  const Scale y_scale = panel.y_axis().scale;
  x.scale = x_scale;
  y.scale = y_scale;
  // The ranges hold every point drawn and the heights of the reference lines.
  Extent x_extent, y_extent;
  for (const auto& item : panel.items()) {
    const auto& points = item.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (item.kind == Kind::horizontal_line) {
        if (recording::drawable(points[i].y, y_scale)) y_extent.add(points[i].y);
      } else if (item.kind == Kind::vertical_line) {
        if (recording::drawable(points[i].x, x_scale)) x_extent.add(points[i].x);
      } else if (drawable(points[i]) && (item.kind != Kind::segments || drawable(points[i ^ 1]))) {
        x_extent.add(points[i].x);
        y_extent.add(points[i].y);
      }
    }
  }
  x = x_scale == Scale::logarithmic ? logarithmic_axis(x_extent) : linear_axis(x_extent);
  y = y_scale == Scale::logarithmic ? logarithmic_axis(y_extent) : linear_axis(y_extent);
  // The margin follows the widest label, so that none reaches the axis's title.
  double widest = 0;
  for (const double tick : y.ticks) widest = std::max(widest, tick_label(tick, y.scale).width);
  left = std::max(left, y_title_room + widest + tick_label_gap);
  upper += note_height * static_cast<double>(panel.notes().size());
}

// The heading, the ticks as grid lines across the frame labelled outside it, the axis labels.
void draw_axes(std::string& out, const Panel& panel, const Frame& f) {
  out += "<text class=\"heading\"" + attribute("x", f.left) + attribute("y", f.top + 22) + " font-size=\"14\">" +
         escaped(panel.heading()) + "</text>\n";
  double note_y = f.top + 22;
  for (const std::string& note : panel.notes()) {
    note_y += note_height;
    out += "<text class=\"note\"" + attribute("x", f.left) + attribute("y", note_y) + " font-size=\"11\" fill=\"#555555\">" +
           escaped(note) + "</text>\n";
  }
  for (const double tick : f.x.minor_ticks) {
    const double x = f.px(tick);
    out += "<line class=\"x-minor-tick\"" + attribute("x1", x) + attribute("y1", f.upper) + attribute("x2", x) +
           attribute("y2", f.lower) + " stroke=\"#f0f0f0\"/>\n";
  }
  for (const double tick : f.y.minor_ticks) {
    const double y = f.py(tick);
    out += "<line class=\"y-minor-tick\"" + attribute("x1", f.left) + attribute("y1", y) + attribute("x2", f.right) +
           attribute("y2", y) + " stroke=\"#f0f0f0\"/>\n";
  }
  for (const double tick : f.x.ticks) {
    const double x = f.px(tick);
    out += "<g class=\"x-tick\"><line" + attribute("x1", x) + attribute("y1", f.upper) + attribute("x2", x) +
           attribute("y2", f.lower + 5) + " stroke=\"#dddddd\"/><text" + attribute("x", x) + attribute("y", f.lower + 18) +
           " text-anchor=\"middle\" font-size=\"11\">" + tick_label(tick, f.x.scale).markup + "</text></g>\n";
  }
  for (const double tick : f.y.ticks) {
    const double y = f.py(tick);
    out += "<g class=\"y-tick\"><line" + attribute("x1", f.left - 5) + attribute("y1", y) + attribute("x2", f.right) +
           attribute("y2", y) + " stroke=\"#dddddd\"/><text" + attribute("x", f.left - tick_label_gap) + attribute("y", y + 4) +
           " text-anchor=\"end\" font-size=\"11\">" + tick_label(tick, f.y.scale).markup + "</text></g>\n";
  }
  out += "<rect class=\"frame\"" + attribute("x", f.left) + attribute("y", f.upper) + attribute("width", f.right - f.left) +
         attribute("height", f.lower - f.upper) + " fill=\"none\" stroke=\"#444444\"/>\n";
  out += "<text class=\"x-label\"" + attribute("x", (f.left + f.right) / 2) + attribute("y", f.lower + 38) +
         " text-anchor=\"middle\" font-size=\"12\">" + escaped(panel.x_axis().label) + "</text>\n";
  out += "<text class=\"y-label\" transform=\"translate(18," + coordinate((f.upper + f.lower) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">" + escaped(panel.y_axis().label) + "</text>\n";
}

void draw_polyline(std::string& out, const Panel::Item& item, const Frame& f) {
  // One polyline for each run of drawable points.
  std::string points;
  const auto flush = [&] {
    if (!points.empty()) {
      out += "<polyline" + attribute("class", item.style.role) + " fill=\"none\"" + attribute("stroke", item.style.colour) +
             " stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
    }
    points.clear();
  };
  for (const Point p : item.points) {
    if (!f.drawable(p)) {
      flush();
      continue;
    }
    if (!points.empty()) points += ' ';
    points += coordinate(f.px(p.x)) + "," + coordinate(f.py(p.y));
  }
  flush();
}

void draw_item(std::string& out, const Panel::Item& item, const Frame& f) {
  const auto& points = item.points;
  switch (item.kind) {
    case Kind::polyline:
      draw_polyline(out, item, f);
      break;
    case Kind::dots:
      out += "<g" + attribute("class", item.style.role) + attribute("fill", item.style.colour) + ">";
      for (const Point p : points) {
        if (f.drawable(p)) out += "<circle" + attribute("cx", f.px(p.x)) + attribute("cy", f.py(p.y)) + " r=\"3\"/>";
      }
      out += "</g>\n";
      break;
    case Kind::segments:
      out += "<g" + attribute("class", item.style.role) + attribute("stroke", item.style.colour) + " stroke-width=\"1.2\">";
      for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        if (!f.drawable(points[i]) || !f.drawable(points[i + 1])) continue;
        out += "<line" + attribute("x1", f.px(points[i].x)) + attribute("y1", f.py(points[i].y)) +
               attribute("x2", f.px(points[i + 1].x)) + attribute("y2", f.py(points[i + 1].y)) + "/>";
      }
      out += "</g>\n";
      break;
    case Kind::horizontal_line:
      if (drawable(points[0].y, f.y.scale)) {
        const double y = f.py(points[0].y);
        out += "<line" + attribute("class", item.style.role) + attribute("x1", f.left) + attribute("y1", y) +
               attribute("x2", f.right) + attribute("y2", y) + attribute("stroke", item.style.colour) +
               " stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n";
      }
      break;
    case Kind::vertical_line:
      if (drawable(points[0].x, f.x.scale)) {
        const double x = f.px(points[0].x);
        out += "<line" + attribute("class", item.style.role) + attribute("x1", x) + attribute("y1", f.lower) +
               attribute("x2", x) + attribute("y2", f.upper) + attribute("stroke", item.style.colour) +
               " stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n";
      }
      break;
  }
}

// Whether anything of the item shows: a legend names only what is drawn.
bool shows(const Panel::Item& item, const Frame& f) {
  const auto& points = item.points;
  switch (item.kind) {
    case Kind::horizontal_line: return drawable(points[0].y, f.y.scale);
    case Kind::vertical_line: return drawable(points[0].x, f.x.scale);
    case Kind::segments:
      for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        if (f.drawable(points[i]) && f.drawable(points[i + 1])) return true;
      }
      return false;
    default: return std::any_of(points.begin(), points.end(), [&f](Point p) { return f.drawable(p); });
  }
}

// The items with a legend text that show, each after a swatch, in the corner of the frame that
// covers the fewest points drawn (the upper right one of equals).
void draw_legend(std::string& out, const Panel& panel, const Frame& f) {
  double longest = 0;
  std::size_t entries = 0;
  const auto listed = [&f](const Panel::Item& item) { return !item.style.legend.empty() && shows(item, f); };
  for (const auto& item : panel.items()) {
    if (!listed(item)) continue;
    longest = std::max(longest, legend_width(item.style.legend));
    ++entries;
  }
  if (entries == 0) return;
  const double width = 40 + longest;
  const double height = 8 + 16 * static_cast<double>(entries);
  const auto covered = [&](double left, double top) {
    std::size_t count = 0;
    for (const auto& item : panel.items()) {
      if (item.kind == Kind::horizontal_line || item.kind == Kind::vertical_line) continue;
      for (const Point p : item.points) {
        if (!f.drawable(p)) continue;
        const double x = f.px(p.x), y = f.py(p.y);
        count += x >= left && x <= left + width && y >= top && y <= top + height;
      }
    }
    return count;
  };
  const std::array<Point, 4> corners = {Point{f.right - 8 - width, f.upper + 8}, Point{f.left + 8, f.upper + 8},
                                        Point{f.right - 8 - width, f.lower - 8 - height}, Point{f.left + 8, f.lower - 8 - height}};
  Point corner = corners[0];
  std::size_t fewest = covered(corner.x, corner.y);
  for (const Point c : corners) {
    if (const std::size_t count = covered(c.x, c.y); count < fewest) {
      fewest = count;
      corner = c;
    }
  }
  const double left = corner.x;
  double y = corner.y;
  out += "<g class=\"legend\" font-size=\"11\"><rect" + attribute("x", left) + attribute("y", y) + attribute("width", width) +
         attribute("height", height) + " fill=\"white\" fill-opacity=\"0.85\" stroke=\"#bbbbbb\"/>";
  for (const auto& item : panel.items()) {
    if (!listed(item)) continue;
    y += 16;
    out += "<g class=\"legend-entry\"" + attribute("data-role", item.style.role) + ">";
    if (item.kind == Kind::dots) {
      out += "<circle" + attribute("cx", left + 18) + attribute("cy", y - 4) + " r=\"3\"" + attribute("fill", item.style.colour) + "/>";
    } else {
      out += "<line" + attribute("x1", left + 8) + attribute("y1", y - 4) + attribute("x2", left + 28) + attribute("y2", y - 4) +
             attribute("stroke", item.style.colour) + " stroke-width=\"1.5\"" +
             (item.kind == Kind::horizontal_line || item.kind == Kind::vertical_line ? " stroke-dasharray=\"6 4\"" : "") + "/>";
    }
    out += "<text" + attribute("x", left + 34) + attribute("y", y) + ">" + escaped(item.style.legend) + "</text></g>";
  }
  out += "</g>\n";
}

void draw_panel(std::string& out, const Panel& panel, double top, int index) {
  const Frame f(panel, top);
  const auto scale = [](Scale s) { return s == Scale::logarithmic ? "log" : "linear"; };
  out += "<g class=\"panel\"" + attribute("data-x-scale", scale(f.x.scale)) + attribute("data-y-scale", scale(f.y.scale)) + ">\n";
  draw_axes(out, panel, f);
  const std::string clip = "plot-" + std::to_string(index);
  out += "<clipPath" + attribute("id", clip) + "><rect" + attribute("x", f.left) + attribute("y", f.upper) +
         attribute("width", f.right - f.left) + attribute("height", f.lower - f.upper) + "/></clipPath>\n";
  out += "<g clip-path=\"url(#" + clip + ")\">\n";
  for (const auto& item : panel.items()) draw_item(out, item, f);
  out += "</g>\n";
  draw_legend(out, panel, f);
  out += "</g>\n";
}

}  // namespace

std::string plot_number(double v, int digits) {
  if (v == 0) v = 0;  // no "-0"
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits).ptr);
}

std::vector<Point> sampled(const std::function<double(double)>& f, double from, double to, int intervals) {
  std::vector<Point> points;
  for (int i = 0; i <= intervals; ++i) {
    const double x = from + (to - from) * i / intervals;
    points.push_back({x, f(x)});
  }
  return points;
}

void Panel::segments(const std::vector<std::array<Point, 2>>& segments, Style style) {
  Item item{Kind::segments, {}, std::move(style)};
  for (const auto& [from, to] : segments) {
    item.points.push_back(from);
    item.points.push_back(to);
  }
  items_.push_back(std::move(item));
}

int Figure::height() const { return title_height() + static_cast<int>(panels_.size()) * panel_height; }

std::string Figure::svg() const {
  const std::string width_text = std::to_string(width);
  const std::string height_text = std::to_string(height());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width_text + "\" height=\"" + height_text + "\" viewBox=\"0 0 " +
         width_text + " " + height_text + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  out += "<text class=\"title\"" + attribute("x", width / 2.0) + attribute("y", 24) +
         " text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\">" + escaped(title_) + "</text>\n";
  if (!subtitle_.empty()) {
    out += "<text class=\"subtitle\"" + attribute("x", width / 2.0) + attribute("y", 45) + " text-anchor=\"middle\" font-size=\"13\">" +
           escaped(subtitle_) + "</text>\n";
  }
  double top = title_height();
  int index = 0;
  for (const Panel& panel : panels_) {
    draw_panel(out, panel, top, index++);
    top += panel_height;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace recording
