// The SVG drawing on arbitrary step data: a figure of panels and items over any doubles (NaN,
// infinities, huge and tiny values, nothing positive on a logarithmic axis), and each program's
// picture over steps made of Reals. Every picture is well-formed XML with one svg root, and
// every coordinate in it is a finite number inside a bound far beyond the picture.
//
// Input: byte 0 chooses the picture (a figure, or a program's); the rest are read as needed,
// each value from its bytes (a double from 8, a Real from its six-byte form), zeros at the end.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "chordroot/chordroot.h"
#include "chordroot/chordroot_picture.h"
#include "fuzz/fuzz_check.h"
#include "integral/integral.h"
#include "integral/integral_picture.h"
#include "linsolve/linsolve_picture.h"
#include "odetable/odetable_picture.h"
#include "real/real.h"
#include "recording/svg_plot.h"
#include "recording/thinned_polyline.h"

namespace {

using fuzzing::check;
using real::Real;
using recording::Point;

// A reading position over the fuzzer's input, which it points into without owning. One object is
// passed by reference through the picture builders, so each value starts where the last one
// stopped. Reads past the end give zeros and the builders bound their counts by remainders, so a
// short input still makes a whole picture.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  double any_double() {
    std::uint64_t bits = 0;
    // The first byte ends up as the highest: 3F F0 and then six zeros give 1.0, as does an input
    // that ends after those two bytes.
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    double v;
    // Copying the bits keeps every pattern possible, NaNs and infinities included, where a pointer
    // cast would break the aliasing rules.
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  Real real() {
    Real::Bytes form{};
    for (auto& b : form) b = byte();
    return Real::from_bytes(form);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The cast matters: isalnum is undefined for a negative char, which a byte of ω would be where
// char is signed.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

// A number as SVG writes one: optional minus, digits, optional point and digits.
bool is_number(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t digits = text.find_first_not_of("0123456789", i);
  // No digit comes first, as in "nan", "inf" or ".5".
  if (digits == i) return false;
  if (digits == std::string_view::npos) return true;
  // Only a point may follow the whole digits, so an exponent as in "1e+20" is refused here.
  if (text[digits] != '.') return false;
  // At least one digit must follow the point, and nothing after those digits: "-12.5" passes,
  // "12." does not.
  return digits + 1 < text.size() && text.find_first_not_of("0123456789", digits + 1) == std::string_view::npos;
}

void check_coordinate(std::string_view text, std::string_view svg) {
  check(is_number(text), "a coordinate that is no number", text);
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  const double v = std::strtod(std::string(text).c_str(), nullptr);
  check(std::isfinite(v) && std::abs(v) < 1e7, "a coordinate out of all bounds", text);
  (void)svg;
}

// The numbers of an attribute that holds coordinates: one, a list of x,y pairs, or a transform.
void check_coordinates(std::string_view name, std::string_view value, std::string_view svg) {
  static constexpr std::string_view single[] = {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r"};
  if (std::find(std::begin(single), std::end(single), name) != std::end(single)) return check_coordinate(value, svg);
  if (name == "width" || name == "height") {
    // A size in percent, such as "100%", is relative and not a coordinate.
    if (!value.ends_with('%')) check_coordinate(value, svg);
    return;
  }
  // Attributes outside these lists, colours for example, are not read as numbers.
  if (name != "points" && name != "transform" && name != "viewBox") return;
  std::string numbers(value);
  if (name == "transform") {
    check(numbers.starts_with("translate(") && numbers.ends_with(") rotate(-90)"), "an unknown transform", value);
    // 10 is the length of "translate(" and 13 that of ") rotate(-90)", so "translate(12,80)
    // rotate(-90)" leaves "12,80".
    numbers = numbers.substr(10, numbers.size() - 10 - 13);
  }
  // With commas turned into blanks, "1,2 3,4" splits into four numbers in one pass.
  for (char& c : numbers) c = c == ',' ? ' ' : c;
  std::size_t count = 0;
  for (std::size_t at = 0; at < numbers.size();) {
    // find gives npos for the last number; min turns that into the end of the text.
    const std::size_t end = std::min(numbers.find(' ', at), numbers.size());
    // Two separators in a row leave nothing between them and stop here.
    check(end > at, "an empty number in a list", value);
    check_coordinate(std::string_view(numbers).substr(at, end - at), svg);
    ++count;
    at = end + 1;
  }
  // Points must come as x and y, so their count is even; viewBox and transform need only hold a
  // number.
  check(count > 0 && (name != "points" || count % 2 == 0), "a list of coordinates not in pairs", value);
}

// Text or an attribute's value: no markup, and & only as an entity.
void check_characters(std::string_view text, std::string_view svg) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    check(text[at] != '<', "a < in text", text);
    if (text[at] != '&') continue;
    const std::size_t end = text.find(';', at);
    check(end != std::string_view::npos, "an & without its ;", text);
    const std::string_view entity = text.substr(at, end - at + 1);
    // These are the five entities XML predefines; a numeric reference such as &#39; is refused
    // too.
    check(entity == "&amp;" || entity == "&lt;" || entity == "&gt;" || entity == "&quot;" || entity == "&apos;", "an unknown entity", entity);
  }
  (void)svg;
}

// Well-formed XML with the svg element as its one root, coordinates checked on the way.
void check_svg(const std::string& svg) {
  const std::string prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  check(svg.starts_with(prolog), "no XML declaration", svg);
  // Names of the elements still open, innermost last; an end tag must match the last one.
  std::vector<std::string> open;
  bool root_seen = false;
  std::size_t at = prolog.size();
  while (at < svg.size()) {
    const std::size_t tag = svg.find('<', at);
    const std::string_view text = std::string_view(svg).substr(at, (tag == std::string::npos ? svg.size() : tag) - at);
    if (open.empty()) {
      check(text.find_first_not_of(" \n") == std::string_view::npos, "text outside the root", text);
    } else {
      check_characters(text, svg);
    }
    // The text after the last tag has been checked above, so the walk can end.
    if (tag == std::string::npos) break;
    // The first > ends the tag, wherever it stands. A bare > inside an attribute's value therefore
    // cuts the tag short, and the missing closing quote is reported below.
    const std::size_t close = svg.find('>', tag);
    check(close != std::string::npos, "a tag without its end", std::string_view(svg).substr(tag));
    std::string_view inside = std::string_view(svg).substr(tag + 1, close - tag - 1);
    if (inside.starts_with('/')) {
      check(!open.empty() && inside.substr(1) == open.back(), "an end tag that closes no element", inside);
      open.pop_back();
      at = close + 1;
      continue;
    }
    const bool empty = inside.ends_with('/');
    // The slash goes before the attributes are read, or it would be taken for a part of them.
    if (empty) inside.remove_suffix(1);
    std::size_t i = 0;
    while (i < inside.size() && is_name_char(inside[i])) ++i;
    const std::string name(inside.substr(0, i));
    // Comments and doctypes fail here as well, since ! is no name character.
    check(!name.empty(), "a tag without a name", inside);
    // With nothing open, a tag can only be the root: the first one, and named svg.
    check(!open.empty() || (!root_seen && name == "svg"), "a second root, or a root that is not svg", inside);
    root_seen = true;
    while (i < inside.size()) {
      // Exactly one blank goes before each attribute. A second blank, or one left before the
      // closing slash, gives an empty attribute name and fails below.
      check(inside[i] == ' ', "attributes not apart", inside);
      const std::size_t name_start = ++i;
      while (i < inside.size() && is_name_char(inside[i])) ++i;
      const std::string_view attribute = inside.substr(name_start, i - name_start);
      check(!attribute.empty() && inside.substr(i, 2) == "=\"", "an attribute without its quoted value", inside);
      const std::size_t value_end = inside.find('"', i + 2);
      check(value_end != std::string_view::npos, "an attribute's value without its end", inside);
      const std::string_view value = inside.substr(i + 2, value_end - i - 2);
      check_characters(value, svg);
      check_coordinates(attribute, value, svg);
      // Continues behind the closing quote, at the next blank or the tag's end.
      i = value_end + 1;
    }
    if (!empty) open.push_back(name);
    at = close + 1;
  }
  check(root_seen && open.empty(), "elements left open", svg);
}

// Labels with the characters that must be escaped.
constexpr std::string_view words[] = {"", "x", "f(x) < 1 & \"y\" > 0", "a 'b'", "ω²"};

std::string figure_from(Bytes& bytes) {
  const std::string title(words[bytes.byte() % std::size(words)]);
  const std::string subtitle(words[bytes.byte() % std::size(words)]);
  recording::Figure figure(title, subtitle);
  const int panels = bytes.byte() % 4;
  for (int p = 0; p < panels; ++p) {
    // One byte serves three choices: 24 has bits 8 and 16 set, so both axes are logarithmic, and
    // 24 % 5 = 4 picks the label "ω²".
    const std::uint8_t scales = bytes.byte();
    recording::Panel& panel = figure.panel(std::string(words[scales % std::size(words)]),
                                           {"x", scales & 8 ? recording::Scale::logarithmic : recording::Scale::linear},
                                           {"y", scales & 16 ? recording::Scale::logarithmic : recording::Scale::linear});
    const int items = bytes.byte() % 6;
    for (int k = 0; k < items; ++k) {
      // The remainder by 4 picks the item and the quotient its label: 13 gives dots (13 % 4 = 1)
      // labelled "a 'b'" (13 / 4 = 3).
      const std::uint8_t kind = bytes.byte();
      const recording::Style style{"#123456", "role", std::string(words[kind / 4 % std::size(words)])};
      // Read before the kind is looked at, so a horizontal line uses up these bytes too. No points
      // at all is a valid case.
      std::vector<Point> points(bytes.byte() % 40);
      for (Point& point : points) point = {bytes.any_double(), bytes.any_double()};
      switch (kind % 4) {
        case 0: panel.polyline(points, style); break;
        case 1: panel.dots(points, style); break;
        case 2: {
          std::vector<std::array<Point, 2>> segments;
          // Takes the points two by two and drops an odd last one: five points give two segments.
          // Writing i + 1 < size also holds for an empty list, where size - 1 would wrap around.
          for (std::size_t i = 0; i + 1 < points.size(); i += 2) segments.push_back({points[i], points[i + 1]});
          panel.segments(segments, style);
          break;
        }
        default: panel.horizontal_line(bytes.any_double(), style);
      }
    }
  }
  return figure.svg();
}

// The programs' pictures over their own kinds of data: Reals typed, the steps' values doubles of
// Reals, counts as wide as the programs keep them.
std::string program_picture_from(Bytes& bytes, int program) {
  const int steps = bytes.byte() % 64;
  switch (program) {
    case 0: {
      // The count may be zero or negative and has no tie to the number of steps added below. The
      // last 0 only holds the place of final_count, which is read after the steps.
      integral::DrawnRun run{static_cast<std::int16_t>(bytes.byte() << 8 | bytes.byte()), bytes.real(), bytes.real(), bytes.real(), {}, {}, 0};
      for (int i = 0; i < steps; ++i) {
        run.counts.push_back(static_cast<std::int16_t>(bytes.byte() << 8 | bytes.byte()));
        run.estimates.push_back(bytes.real().to_double());
      }
      run.final_count = static_cast<std::int16_t>(bytes.byte() << 8 | bytes.byte());
      return integral::picture_of(run, integral::f<double>);
    }
    case 1: {
      // 0 to 4, so a system without an order is among the cases.
      const int order = bytes.byte() % 5;
      linsolve::DrawnRun run{static_cast<std::int16_t>(order), {}, {}, bytes.real()};
      // A gets order * order values and B gets order, so their sizes agree with the order for
      // every input.
      for (int i = 0; i < order * order; ++i) run.A.push_back(bytes.real());
      for (int i = 0; i < order; ++i) run.B.push_back(bytes.real());
      linsolve::SweepChanges changes;
      std::vector<double> components(static_cast<std::size_t>(order));
      for (int i = 0; i < steps; ++i) {
        for (double& c : components) c = bytes.real().to_double();
        changes.add(components);
      }
      return linsolve::picture_of(run, changes);
    }
    case 2: {
      const odetable::DrawnRun run{bytes.real(), bytes.real(), bytes.real(), bytes.real(), bytes.real()};
      // The argument is 2 to 9, small beside the up to 63 points added next.
      recording::ThinnedPolyline polyline(bytes.byte() % 8 + 2);
      for (int i = 0; i < steps; ++i) polyline.add({bytes.real().to_double(), bytes.real().to_double()}, bytes.byte() & 1);
      return odetable::picture_of(run, polyline);
    }
    default: {
      chordroot::DrawnRun run{bytes.real(), bytes.real(), bytes.real(), {}};
      for (int i = 0; i < steps; ++i) {
        // c is read first because the step needs it twice: as a value of its own and for f(c),
        // which is computed, not taken from the input.
        const double c = bytes.real().to_double();
        run.steps.push_back({bytes.real().to_double(), bytes.real().to_double(), c, chordroot::f(c)});
      }
      return chordroot::picture_of(run, chordroot::f<double>);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Returning -1 tells libFuzzer to keep the input out of its corpus.
  if (size > 4096) return -1;
  Bytes bytes(data, size);
  // 0 is the free figure and 1 to 4 are programs 0 to 3: a first byte of 7 gives choice 2, program
  // 1, the linsolve picture.
  const int choice = bytes.byte() % 5;
  const std::string svg = choice == 0 ? figure_from(bytes) : program_picture_from(bytes, choice - 1);
  if (!svg.empty()) check_svg(svg);  // linsolve draws nothing of a system without an order
  return 0;
}
