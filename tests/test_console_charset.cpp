// The texts in the terminal's character set.

#include <gtest/gtest.h>

#include <string>

#include "console/charset.h"

namespace {

// Checks how UTF-8 text becomes the bytes of a named character set, and how malformed UTF-8 is
// read. The helper builds a converter for one codeset and hands it a fresh string, so an
// expectation sees the output of that call alone. The last test also steps through a text by code
// points, with a position that carries over between calls.
std::string encoded(const char* codeset, const std::string& utf8) {
  const rt::OutputCharset charset(codeset);
  std::string out;
  charset.encode(utf8, out);
  return out;
}

TEST(OutputCharset, Utf8AndTheCLocaleWriteTheTextsUnchanged) {
  const std::string text = "Введите число шагов: ё №5 — x";
  for (const char* codeset : {"UTF-8", "utf8", "ANSI_X3.4-1968", ""}) {
    EXPECT_TRUE(rt::OutputCharset(codeset).is_utf8()) << codeset;
    EXPECT_EQ(encoded(codeset, text), text) << codeset;
  }
}

TEST(OutputCharset, Cp866ByItsOwnTable) {
  // А Я а п р я Ё ё №, and the help texts' dash; a character beyond the set becomes '?'.
  const std::string expected = "\x80\x9f\xa0\xaf\xe0\xef\xf0\xf1\xfc - ? a1";
  for (const char* codeset : {"CP866", "IBM866", "ibm866"}) {
    EXPECT_FALSE(rt::OutputCharset(codeset).is_utf8());
    EXPECT_EQ(encoded(codeset, "АЯапряЁё№ — € a1"), expected) << codeset;
  }
}

TEST(OutputCharset, OtherSetsThroughIconv) {
  EXPECT_EQ(encoded("KOI8-R", "Жж 5"), "\xf6\xd6 5");
  EXPECT_EQ(encoded("ISO-8859-1", "Ж é"), "? \xe9");
}

TEST(OutputCharset, MalformedUtf8InATextBecomesOneReplacementEach) {
  std::size_t position = 0;
  // FF can begin no character and the final D0 lacks its second byte, so one good character is
  // followed by two replacements.
  const std::string text = "\xd0\x96\xff\xd0";
  EXPECT_EQ(rt::next_code_point(text, position), U'Ж');
  EXPECT_EQ(rt::next_code_point(text, position), 0xFFFDu);
  EXPECT_EQ(rt::next_code_point(text, position), 0xFFFDu);
  EXPECT_EQ(position, text.size());
  EXPECT_EQ(encoded("CP866", text), "\x86??");
}

}  // namespace
