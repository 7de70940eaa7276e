// The Windows half of the console where it decides something: the bytes of the console's key
// events, which the key decoder then reads as a terminal's, and the code page a locale names.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/codeset_converter.h"
#include "console/key_decoder.h"
#include "console/windows/code_pages.h"
#include "console/windows/console_api.h"
#include "console/windows/key_events.h"

namespace {

// Compares hand-made key events with the bytes expected for them, and locale names with the
// codeset and code page they should give. The key tests build records with this helper and pass
// them to bytes_of, whose result depends on the code page chosen beforehand and on earlier events.
// That code page outlives a test, so each key test sets it first. The locale tests pass their
// input through environment variables instead.
KEY_EVENT_RECORD key(WORD virtual_key, wchar_t unit, bool down = true, WORD repeat = 1) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = down;
  record.wRepeatCount = repeat;
  record.wVirtualKeyCode = virtual_key;
  record.uChar.UnicodeChar = unit;
  return record;
}

TEST(WindowsKeys, EachKeyIsTheBytesATerminalSends) {
  rt::windows::set_code_page_of_bytes(CP_UTF8);
  struct Case {
    const char* what;
    KEY_EVENT_RECORD event;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"a digit", key('7', L'7'), "7"},
      {"a Cyrillic letter in UTF-8", key('F', L'\u0430'), "\xd0\xb0"},
      {"Enter", key(VK_RETURN, L'\r'), "\r"},
      {"Backspace", key(VK_BACK, 8), "\b"},
      {"Esc with its character", key(VK_ESCAPE, 27), "\x1b"},
      // Some consoles send these without a character.
      {"Esc without one", key(VK_ESCAPE, 0), "\x1b"},
      {"Enter without one", key(VK_RETURN, 0), "\r"},
      {"Backspace without one", key(VK_BACK, 0), "\b"},
      {"an arrow", key(VK_LEFT, 0), "\x1b[D"},
      {"F1", key(VK_F1, 0), "\x1bOP"},
      {"F12", key(VK_F12, 0), "\x1b[24~"},
      {"Delete", key(VK_DELETE, 0), "\x1b[3~"},
      {"a key held down", key('1', L'1', true, 3), "111"},
      {"a release", key('1', L'1', false), ""},
      {"Shift alone", key(VK_SHIFT, 0), ""},
      {"an unknown key", key(VK_LWIN, 0), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::windows::bytes_of(c.event), c.bytes) << c.what;
}

// The order of the three calls matters, since the decoder carries the high half from one event to
// the next. D83D and DE00 join as 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8.
// The repeated DE00 shows that the stored half is used up by the first pair.
TEST(WindowsKeys, APairOfSurrogatesIsOneCharacter) {
  rt::windows::set_code_page_of_bytes(CP_UTF8);
  EXPECT_EQ(rt::windows::bytes_of(key(0, 0xD83D)), "");  // waits for its other half
  EXPECT_EQ(rt::windows::bytes_of(key(0, 0xDE00)), "\xf0\x9f\x98\x80");
  EXPECT_EQ(rt::windows::bytes_of(key(0, 0xDE00)), "");  // a low one alone is nothing
}

TEST(WindowsKeys, InASingleByteCodePageALetterIsItsByteOrAQuestionMark) {
  rt::windows::set_code_page_of_bytes(866);
  EXPECT_EQ(rt::windows::bytes_of(key('F', L'\u0430')), "\xa0");
  EXPECT_EQ(rt::windows::bytes_of(key(0, L'\u20ac')), "?");  // no euro sign in CP866
  // Puts UTF-8 back for whatever runs next in this process; a failed EXPECT above does not skip
  // this line.
  rt::windows::set_code_page_of_bytes(CP_UTF8);
}

TEST(WindowsLocale, TheCodesetIsTheOneTheEnvironmentNames) {
  struct Case {
    const char* lc_all;
    const char* lang;
    std::string codeset;
    UINT code_page;
  };
  const std::vector<Case> cases = {
      {"", "", "UTF-8", CP_UTF8},  // nothing said: UTF-8
      {"C.UTF-8", "", "UTF-8", CP_UTF8},
      {"C", "", "ANSI_X3.4-1968", CP_UTF8},
      {"ru_RU.CP866", "", "CP866", 866},
      {"", "ru_RU.KOI8-R", "KOI8-R", 20866},
      {"ru_RU.CP1251", "ru_RU.CP866", "CP1251", 1251},  // LC_ALL first
      {"sr_RS.ISO-8859-5@cyrillic", "", "ISO-8859-5", 28595},
      {"ru_RU", "", "UTF-8", CP_UTF8},
      {"ru_RU.NO-SUCH-SET", "", "NO-SUCH-SET", CP_UTF8},
  };
  for (const Case& c : cases) {
    _putenv_s("LC_ALL", c.lc_all);
    // LC_CTYPE ranks between LC_ALL and LANG, so a value inherited from the machine would hide the
    // LANG case. An empty value removes the variable on Windows.
    _putenv_s("LC_CTYPE", "");
    _putenv_s("LANG", c.lang);
    EXPECT_EQ(rt::locale_codeset(), c.codeset) << c.lc_all << " / " << c.lang;
    // The name and the page are checked apart because they can differ: NO-SUCH-SET is reported as
    // written, while its code page falls back to UTF-8.
    EXPECT_EQ(rt::windows::code_page_of_locale(), c.code_page) << c.lc_all << " / " << c.lang;
  }
  _putenv_s("LC_ALL", "");
  _putenv_s("LANG", "");
}

TEST(WindowsLocale, ACodePageConvertsWhatItHasAndMarksTheRest) {
  std::string out;
  rt::OutputCharset("CP1251").encode("Ввод x € 你", out);
  EXPECT_EQ(out, "\xc2\xe2\xee\xe4 x \x88 ?");
  // Emptied so that the next comparison sees the KOI8-R bytes alone.
  out.clear();
  rt::OutputCharset("KOI8-R").encode("Ввод", out);
  EXPECT_EQ(out, "\xf7\xd7\xcf\xc4");
}

}  // namespace
