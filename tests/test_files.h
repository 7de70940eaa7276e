#pragma once
// The files of a test: a path in the test's temporary directory, its own for each test (so that
// tests may run side by side), and a file's whole contents.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

inline std::string temporary(const std::string& name) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string own = std::string(test->test_suite_name()) + "-" + test->name() + "-" + name;
  std::replace(own.begin(), own.end(), '/', '-');  // a parameterized test's name has slashes
  return testing::TempDir() + own;
}

// Empty when the file cannot be read.
inline std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace test_support
