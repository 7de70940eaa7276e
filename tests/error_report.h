#pragma once
// Checks a run's output for the runtime error report: "Runtime error NNN at HHHH:LLLL." exactly.

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// The location of the report of `code` that `output` holds between `before` and `after`; -1 when
// the output is anything else.
inline long error_report_location(std::string_view output, std::string_view before, int code, std::string_view after) {
  const std::string head = "Runtime error " + std::to_string(code) + " at ";
  constexpr std::size_t location_size = 9;  // HHHH:LLLL
  if (code < 100 || code > 999 || output.size() != before.size() + head.size() + location_size + 1 + after.size() ||
      !output.starts_with(before) || !output.ends_with(after)) {
    return -1;
  }
  std::string_view report = output.substr(before.size(), head.size() + location_size + 1);
  if (!report.starts_with(head) || report.back() != '.' || report[head.size() + 4] != ':') return -1;
  std::string digits;
  for (const char c : report.substr(head.size(), location_size)) {
    if (c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c))) return -1;
    digits += c;
  }
  return digits.size() == 8 ? std::stol(digits, nullptr, 16) : -1;
}

// True when `text` is exactly the report of `code` and its line end.
inline bool is_error_report(std::string_view text, int code) { return error_report_location(text, "", code, "\n") >= 0; }

}  // namespace test_support
