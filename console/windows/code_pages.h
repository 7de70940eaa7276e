#pragma once
// The Windows code page of a character set named as a locale names it ("CP1251", "KOI8-R",
// "ISO-8859-5", "UTF-8"), or 0 when Windows does not have it.

#include <windows.h>

#include <string_view>

namespace rt::windows {

UINT code_page_named(std::string_view codeset);

// The code page of the bytes the programs write under the locale of the environment
// (codeset_converter.h): UTF-8 for the C locale and UTF-8 itself, as the output charset takes them.
UINT code_page_of_locale();

}  // namespace rt::windows
