#pragma once
// What the system itself knows of character sets: the one the user's locale names, and a
// converter from UTF-8 to a set the console has no table of its own for. Through the C library's
// locale and iconv on POSIX systems; on Windows from the same environment variables (LC_ALL,
// LC_CTYPE, LANG) and through the system's code pages.

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// The codeset of the locale's LC_CTYPE, as nl_langinfo(CODESET) names it ("UTF-8", "CP866",
// "ANSI_X3.4-1968" for the C locale). On POSIX systems the caller has done setlocale(LC_CTYPE, "").
std::string locale_codeset();

class CodesetConverter {
 public:
  // Null when the system does not know the set.
  static std::unique_ptr<CodesetConverter> open(std::string_view codeset);
  virtual ~CodesetConverter() = default;
  // Appends `utf8` converted; a character the set lacks becomes '?'.
  virtual void encode(std::string_view utf8, std::string& out) = 0;
};

}  // namespace rt
