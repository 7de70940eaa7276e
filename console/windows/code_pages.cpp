/*
 * Turns a locale's name for a character set into a Windows code page number. The name is put in
 * capitals, then tried as a fixed name, as a prefix with a number, and as a part of ISO 8859. A
 * number read from the name counts only if the system has that code page. code_page_of_locale puts
 * UTF-8 in place of a 0.
 */
#include "console/windows/code_pages.h"

#include <cctype>
#include <string>

#include "console/charset.h"
#include "console/codeset_converter.h"

namespace rt::windows {

namespace {

std::string upper(std::string_view text) {
  std::string result;
  for (const char c : text) result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// The number at the end of `name` after `prefix`, or 0.
UINT number_after(const std::string& name, std::string_view prefix) {
  // At most five digits, so the number stays within 99999 and cannot overflow.
  if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 5) return 0;
  UINT number = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    number = number * 10 + static_cast<UINT>(name[i] - '0');
  }
  return number;
}

}  // namespace

UINT code_page_named(std::string_view codeset) {
  const std::string name = upper(codeset);
  if (name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") {
    return CP_UTF8;
  }
  if (name == "KOI8-R") return 20866;
  if (name == "KOI8-U") return 21866;
  UINT code_page = 0;
  // The empty prefix takes a bare number, such as "1251".
  for (const std::string_view prefix : {"CP", "IBM", "WINDOWS-", ""}) {
    if ((code_page = number_after(name, prefix)) != 0) break;
  }
  if (code_page == 0) {
    for (const std::string_view prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-"}) {
      const UINT part = number_after(name, prefix);
      // "ISO-8859-5" gives 28590 + 5 = 28595.
      if (part >= 1 && part <= 16) code_page = 28590 + part;
    }
  }
  return code_page != 0 && IsValidCodePage(code_page) ? code_page : 0;
}

UINT code_page_of_locale() {
  const UINT code_page = code_page_named(locale_codeset());
  return code_page == 0 ? CP_UTF8 : code_page;
}

}  // namespace rt::windows
