#include "console/command_line_words.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "console/windows/console_api.h"

namespace rt {

std::vector<const char*> command_line_words(int argc, char** argv) {
  // The words as the C runtime splits them, but from the wide command line: argv holds them in
  // the ANSI code page, where a character it lacks has become '?'.
  static std::vector<std::string> words;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return argc > 1 ? std::vector<const char*>(argv + 1, argv + argc) : std::vector<const char*>{};
  words.clear();
  for (int i = 1; i < count; ++i) words.push_back(windows::utf8_of(wide[i]));
  LocalFree(wide);
  std::vector<const char*> pointers;
  for (const std::string& word : words) pointers.push_back(word.c_str());
  return pointers;
}

}  // namespace rt
