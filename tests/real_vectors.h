#pragma once
// The worked examples of the Real arithmetic (tests/data/real_vectors.txt), one a line:
//   op  operand...  -> result   # comment
// A value is written in its six-byte form in hexadecimal; a result is a value, "error CODE"
// (a runtime error stop) or, for round, a decimal integer. Lines starting with '#' are comments.

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "real/real.h"

namespace test_support {

struct RealVector {
  int line = 0;
  std::string text;  // the whole line, for failure messages
  std::string op;    // add, sub, mul, div, round, cos
  std::vector<real::Real> operands;
  std::optional<int> error;  // the expected runtime error code
  real::Real value;            // the expected Real (not for round)
  std::int64_t integer = 0;  // the expected integer of round
};

// "83333333333363" -> the Real of those six bytes.
inline real::Real real_from_hex(std::string_view hex) {
  if (hex.size() != 12) throw std::invalid_argument("six-byte value expected: " + std::string(hex));
  real::Real::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  return real::Real::from_bytes(bytes);
}

inline std::string real_to_hex(real::Real x) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : x.to_bytes()) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

// Every example of `path`; only those of `op` when it is given.
inline std::vector<RealVector> read_real_vectors(const std::string& path, std::string_view op = {}) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<RealVector> vectors;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    const std::string data = text.substr(0, text.find('#'));
    std::istringstream words(data);
    RealVector vector;
    vector.line = line;
    vector.text = text;
    if (!(words >> vector.op)) continue;
    std::string word;
    while (words >> word && word != "->") vector.operands.push_back(real_from_hex(word));
    if (word != "->" || !(words >> word)) throw std::runtime_error(path + ":" + std::to_string(line) + ": no result");
    if (word == "error") {
      int code = 0;
      if (!(words >> code)) throw std::runtime_error(path + ":" + std::to_string(line) + ": no error code");
      vector.error = code;
    } else if (vector.op == "round") {
      vector.integer = std::stoll(word);
    } else {
      vector.value = real_from_hex(word);
    }
    if (op.empty() || vector.op == op) vectors.push_back(vector);
  }
  return vectors;
}

}  // namespace test_support
