#pragma once
// A picture read back by svg_probe.py: whether it parses as XML, the size it declares and the
// size and ink of its rendering by rsvg-convert, and for each panel its ticks and what is drawn,
// in data coordinates (the axes inverted from the ticks' positions and labels).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recording/svg_plot.h"

namespace svg_probe {

struct Drawn {
  std::string kind;  // polyline, dots, segments, hline, vline
  std::string role;
  std::vector<double> numbers;  // x, y pairs; segments x1, y1, x2, y2; hline y
};

struct ProbedPanel {
  bool x_logarithmic = false;
  bool y_logarithmic = false;
  std::vector<std::string> x_ticks, y_ticks;  // the labels, a raised exponent as 10^K
  double y_room = 0;  // between the y axis's title and its widest tick label: negative, they overlap
  std::vector<std::string> notes;
  std::vector<std::string> legend;  // the roles of its entries
  std::vector<Drawn> drawn;

  bool in_legend(const std::string& role) const { return std::find(legend.begin(), legend.end(), role) != legend.end(); }

  // The elements of a role, in the order drawn.
  std::vector<const Drawn*> all(const std::string& role) const {
    std::vector<const Drawn*> found;
    for (const auto& d : drawn) {
      if (d.role == role) found.push_back(&d);
    }
    return found;
  }
  // The one element of a role; an empty one (and a failure) when there is not exactly one.
  const Drawn& only(const std::string& role) const {
    static const Drawn none;
    const auto found = all(role);
    EXPECT_EQ(found.size(), 1u) << role;
    return found.size() == 1 ? *found[0] : none;
  }
  // Whether two values on an axis are the same to within the drawing's resolution (a fraction
  // of the axis between its outer ticks).
  bool near_x(double a, double b) const { return near(a, b, x_ticks, x_logarithmic); }
  bool near_y(double a, double b) const { return near(a, b, y_ticks, y_logarithmic); }

 private:
  // A label's value: 10^K read as a power of ten.
  static double value(const std::string& label) {
    const std::size_t power = label.find('^');
    return power == std::string::npos ? std::stod(label) : std::pow(std::stod(label.substr(0, power)), std::stod(label.substr(power + 1)));
  }
  static bool near(double a, double b, const std::vector<std::string>& ticks, bool logarithmic) {
    if (ticks.size() < 2) return false;
    const double low = value(ticks.front()), high = value(ticks.back());
    if (logarithmic) return std::abs(std::log10(a) - std::log10(b)) <= 2e-4 * std::log10(high / low);
    return std::abs(a - b) <= 2e-4 * (high - low);
  }
};

struct Probe {
  bool ok = false;  // parsed as XML and rendered
  std::string output;
  int width = 0, height = 0;  // as declared
  int png_width = 0, png_height = 0;
  long ink = 0;  // pixels not white
  std::vector<ProbedPanel> panels;
};

enum class Rendering { done, skipped };

inline Probe probe(const std::string& svg, Rendering rendering = Rendering::done) {
  Probe result;
  std::string path = testing::TempDir() + "svg-probe-XXXXXX";
  const int descriptor = mkstemp(path.data());
  EXPECT_GE(descriptor, 0);
  ::close(descriptor);
  std::ofstream(path) << svg;
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "svg_probe.py").string();
  const std::string options = rendering == Rendering::skipped ? " --no-rendering" : "";
  FILE* pipe = popen(("python3 '" + script + "'" + options + " '" + path + "'").c_str(), "r");
  char buffer[65536];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  result.ok = pclose(pipe) == 0;
  std::remove(path.c_str());

  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "size") {
      words >> result.width >> result.height;
    } else if (word == "png") {
      words >> result.png_width >> result.png_height >> result.ink;
    } else if (word == "panel") {
      std::string x, y;
      words >> x >> y;
      result.panels.push_back({x == "log", y == "log", {}, {}, 0, {}, {}, {}});
    } else if (word == "xticks" || word == "yticks") {
      auto& ticks = word == "xticks" ? result.panels.back().x_ticks : result.panels.back().y_ticks;
      while (words >> word) ticks.push_back(word);
    } else if (word == "yroom") {
      words >> result.panels.back().y_room;
    } else if (word == "note") {
      std::string text;
      std::getline(words >> std::ws, text);
      result.panels.back().notes.push_back(text);
    } else if (word == "legend") {
      while (words >> word) result.panels.back().legend.push_back(word);
    } else {
      Drawn d{word, "", {}};
      words >> d.role;
      while (words >> word) {
        std::istringstream numbers(word);
        std::string n;
        while (std::getline(numbers, n, ',')) d.numbers.push_back(std::stod(n));
      }
      result.panels.back().drawn.push_back(std::move(d));
    }
  }
  return result;
}

// The promises of every picture: XML, rendered at the size it declares, the declared size that
// of the figure, and not blank (more ink than the frames and labels alone leave is the callers'
// to check where it matters).
inline void expect_rendered(const Probe& p, int height) {
  ASSERT_TRUE(p.ok) << p.output;
  EXPECT_EQ(p.width, recording::Figure::width);
  EXPECT_EQ(p.height, height);
  EXPECT_EQ(p.png_width, p.width);
  EXPECT_EQ(p.png_height, p.height);
  EXPECT_GT(p.ink, 2000) << "a blank picture";
}

}  // namespace svg_probe
