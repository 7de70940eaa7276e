#include "console/codeset_converter.h"

#include <windows.h>

#include <cstdlib>

#include "console/charset.h"
#include "console/windows/code_pages.h"
#include "console/windows/console_api.h"

namespace rt {

namespace {

class CodePageConverter : public CodesetConverter {
 public:
  explicit CodePageConverter(UINT code_page) : code_page_(code_page) {}

  void encode(std::string_view utf8, std::string& out) override {
    // One character at a time, so that one the set lacks costs only itself.
    for (std::size_t i = 0; i < utf8.size();) {
      const std::size_t start = i;
      next_code_point(utf8, i);
      out += windows::character_in(windows::wide_of(utf8.substr(start, i - start)), code_page_);
    }
  }

 private:
  UINT code_page_;
};

}  // namespace

std::string locale_codeset() {
  // The first of the variables that is set names the locale, as the C library takes it.
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale.empty()) return "UTF-8";  // nothing said: UTF-8, which every Windows console shows
  if (locale == "C" || locale == "POSIX") return "ANSI_X3.4-1968";
  // language[_territory][.codeset][@modifier]
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return "UTF-8";
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return std::string(codeset);
}

std::unique_ptr<CodesetConverter> CodesetConverter::open(std::string_view codeset) {
  const UINT code_page = windows::code_page_named(codeset);
  if (code_page == 0 || code_page == CP_UTF8) return nullptr;
  return std::make_unique<CodePageConverter>(code_page);
}

}  // namespace rt
