#include "console/codeset_converter.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>

#include "console/charset.h"
#include "console/windows/code_pages.h"

namespace rt {

namespace {

class CodePageConverter : public CodesetConverter {
 public:
  explicit CodePageConverter(UINT code_page) : code_page_(code_page) {}

  void encode(std::string_view utf8, std::string& out) override {
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t c = next_code_point(utf8, i);
      wchar_t wide[2];
      int units = 1;
      if (c >= 0x10000) {
        c -= 0x10000;
        wide[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
        wide[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        units = 2;
      } else {
        wide[0] = static_cast<wchar_t>(c);
      }
      char bytes[8];
      BOOL lacked = FALSE;
      const int n = WideCharToMultiByte(code_page_, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes, "?", &lacked);
      if (n <= 0 || lacked) {
        out += '?';
      } else {
        out.append(bytes, static_cast<std::size_t>(n));
      }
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
