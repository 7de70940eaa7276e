#pragma once
// A fuzz target's check: when it fails, what was checked and the text it was checked on (its
// first 400 bytes) on standard error, then a trap, which libFuzzer reports with the input.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace fuzzing {

inline void check(bool condition, const char* what, std::string_view text) {
  if (condition) return;
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(text.size(), 400)), text.data());
  __builtin_trap();
}

}  // namespace fuzzing
