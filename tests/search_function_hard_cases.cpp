// Searches random arguments of exp, ln, sin, tan and atan for those whose results lie nearest a
// halfway point between Reals, and writes the nearest of each in the form of
// tests/data/function_hard_cases.txt. Not built by default:
//   cmake --build build --target search_function_hard_cases
//   build/tests/search_function_hard_cases [arguments per function, default 2^32]
// The evaluation over double sorts out the few results that can lie near a halfway point, those
// within its error bound; the evaluation over integers measures how near, to 2^-77 units of the
// last place; the test checks each against MPFR.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "real/real.h"
#include "real/real_functions.h"
#include "real/real_functions_detail.h"
#include "tests/real_vectors.h"

namespace {

using real::Real;
namespace detail = real::functions_detail;

struct Function {
  const char* name;
  Real (*exact)(Real);
  double (*over_double)(double);
  detail::WideResult (*over_integers)(Real);
  int low_exponent, high_exponent;  // biased exponents of the arguments tried
  std::uint64_t filter;             // units of the double's last place from the halfway point
  bool positive;
};

// log2 of the distance of a result over integers from the nearest halfway point, in units of
// the last place of the Real it rounds to.
double log2_distance(const detail::WideResult& result) {
  constexpr int below = 128 - Real::significand_bits;  // bits below the 40 kept
  const detail::uint128 rest = result.value.significand & ((detail::uint128{1} << below) - 1);
  const detail::uint128 half = detail::uint128{1} << (below - 1);
  const detail::uint128 distance = rest >= half ? rest - half : half - rest;
  if (distance == 0) return -1000;
  return std::log2(static_cast<double>(distance)) - below;
}

struct Found {
  double distance;
  Real x;
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 0) : std::uint64_t{1} << 32;
  constexpr std::size_t kept = 12;
  const Function functions[] = {
      {"exp", real::exp, detail::exp_over_double, detail::exp_over_integers, 129 - 42, 129 + 6, 1, false},
      {"ln", real::ln, detail::ln_over_double, detail::ln_over_integers, 1, 255, 1, true},
      {"sin", real::sin, detail::sin_over_double, detail::sin_over_integers, 129 - 20, 129 + 9, 3, false},
      {"tan", real::tan, detail::tan_over_double, detail::tan_over_integers, 129 - 20, 129 + 9, 3, false},
      {"atan", real::atan, detail::atan_over_double, detail::atan_over_integers, 129 - 20, 255, 1, false},
  };
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (const Function& f : functions) {
    std::vector<Found> found;
    std::mutex lock;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w) {
      workers.emplace_back([&, w] {
        std::mt19937_64 random(0x5eed0000u + w * 7919u + static_cast<unsigned>(f.name[0]));
        std::uniform_int_distribution<int> exponent(f.low_exponent, f.high_exponent);
        std::vector<Found> mine;
        for (std::uint64_t i = w; i < count; i += threads) {
          const std::uint64_t bits = random();
          const Real x = Real::from_bits((f.positive ? 0 : bits & Real::sign_bit) |
                                         (static_cast<std::uint64_t>(exponent(random)) << Real::fraction_bits) |
                                         (bits & Real::fraction_mask));
          const double v = x.to_double();
          if (f.name[0] == 'e' && (v >= 89 || v <= -90)) continue;
          if (f.name[0] == 'l' && v == 1) continue;
          if (detail::clear_of_halfway(f.over_double(v), f.filter)) continue;
          mine.push_back({log2_distance(f.over_integers(x)), x});
          if (mine.size() > 4 * kept) {
            std::sort(mine.begin(), mine.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
            mine.resize(kept);
          }
        }
        const std::scoped_lock guard(lock);
        found.insert(found.end(), mine.begin(), mine.end());
      });
    }
    for (auto& worker : workers) worker.join();
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
    found.resize(std::min(found.size(), kept));
    for (const Found& c : found) {
      std::printf("%-5s %s -> %s   # 2^%.1f units from a halfway point\n", f.name, test_support::real_to_hex(c.x).c_str(),
                  test_support::real_to_hex(f.exact(c.x)).c_str(), c.distance);
    }
    std::fflush(stdout);
  }
}
