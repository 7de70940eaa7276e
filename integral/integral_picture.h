#pragma once
// The picture of an integral run: f over [a, b] with the Simpson nodes of the written sum's
// count, and the estimate of each doubling against n, with the accuracy.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/message_language.h"
#include "real/real.h"

namespace integral {

struct DrawnRun {
  std::int16_t steps;  // as typed
  real::Real lower;      // a
  real::Real upper;      // b
  real::Real accuracy;
  std::vector<double> counts;     // n of each comparison of S(n) with S(2n)
  std::vector<double> estimates;  // its estimate |S(n) - S(2n)| / 15
  std::int64_t final_count;       // the count of the sum written
  std::string function = {};      // the integrand as given; empty: the program's own
};

// The SVG document, in the words of `language`; f the integrand over double.
std::string picture_of(const DrawnRun& run, const std::function<double(double)>& f,
                       rt::Language language = rt::Language::english);

}  // namespace integral
