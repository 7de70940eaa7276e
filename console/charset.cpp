/*
 * Converts UTF-8 text to the character set of the terminal. The constructor settles once, from the
 * name of the set, which of three ways is used, and encode then follows it: a plain copy, the
 * small CP866 table, or the system's converter. The CP866 way reads the text through
 * next_code_point, which gets past malformed input one byte at a time and so always reaches the
 * end.
 */
#include "console/charset.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

#include "console/codeset_converter.h"

namespace rt {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_named(std::string_view codeset, std::initializer_list<std::string_view> names) {
  const auto same = [](char a, char b) {
    // tolower is undefined for a negative char, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  for (const std::string_view candidate : names) {
    if (std::equal(codeset.begin(), codeset.end(), candidate.begin(), candidate.end(), same)) return true;
  }
  return false;
}

// CP866 beyond ASCII, for the characters the texts can hold: Cyrillic and the few signs of the
// set's last row. Box drawing is not needed.
char cp866_byte(char32_t c) {
  // CP866 keeps its Cyrillic small letters in two runs, with box drawing between them, so "п"
  // (U+043F) becomes 0xAF but "р" (U+0440) becomes 0xE0.
  if (c >= 0x0410 && c <= 0x043F) return static_cast<char>(0x80 + (c - 0x0410));  // А..Я а..п
  if (c >= 0x0440 && c <= 0x044F) return static_cast<char>(0xE0 + (c - 0x0440));  // р..я
  struct Pair {
    char32_t code;
    unsigned char byte;
  };
  // Characters outside the two runs are looked up singly: "Ё" (U+0401) becomes 0xF0.
  static constexpr std::array<Pair, 16> last_row = {{{0x0401, 0xF0}, {0x0451, 0xF1}, {0x0404, 0xF2},
                                                     {0x0454, 0xF3}, {0x0407, 0xF4}, {0x0457, 0xF5},
                                                     {0x040E, 0xF6}, {0x045E, 0xF7}, {0x00B0, 0xF8},
                                                     {0x2219, 0xF9}, {0x00B7, 0xFA}, {0x221A, 0xFB},
                                                     {0x2116, 0xFC}, {0x00A4, 0xFD}, {0x25A0, 0xFE},
                                                     {0x00A0, 0xFF}}};
  for (const Pair& pair : last_row) {
    if (pair.code == c) return static_cast<char>(pair.byte);
  }
  switch (c) {  // near equivalents for the punctuation of the help texts
    case 0x2013:
    case 0x2014:
      return '-';
    case 0x00AB:
    case 0x00BB:
    case 0x201C:
    case 0x201D:
      return '"';
    default:
      return '?';
  }
}

}  // namespace

// `position` must be inside the text, as the lead byte is read without a check. For the bytes D0
// 9F the lead leaves 0x10, and 0x10 << 6 | 0x1F gives U+041F, "П".
char32_t next_code_point(std::string_view utf8, std::size_t& position) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(position);
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++position;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // Leads 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
    // character. `least` is the smallest code that needs this length.
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    ++position;
    return replacement;
  }
  // A sequence cut off by the end of the text must be caught before its missing bytes are read.
  if (position + length > utf8.size()) {
    ++position;
    return replacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(position + i);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is read again as a start: D0
      // 41 gives U+FFFD and then "A".
      ++position;
      return replacement;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, codes past the end of Unicode and surrogates: E0 80 80 gives 0, below
  // the least 0x800, and ED A0 80 gives the surrogate U+D800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++position;
    return replacement;
  }
  position += length;
  return code;
}

OutputCharset OutputCharset::from_locale() { return OutputCharset(locale_codeset()); }

OutputCharset::OutputCharset(std::string_view codeset) {
  // The C/POSIX locale names plain ASCII; its terminal is taken to be UTF-8, as nearly all are.
  if (codeset.empty() || is_named(codeset, {"UTF-8", "UTF8", "ANSI_X3.4-1968", "ASCII", "US-ASCII"})) {
    kind_ = Kind::utf8;
  } else if (is_named(codeset, {"CP866", "IBM866", "866", "CSIBM866"})) {
    kind_ = Kind::cp866;
  } else {
    converter_ = CodesetConverter::open(codeset);
    // A set the system does not know falls back to UTF-8, so converter_ is set whenever the kind
    // is `other`, and encode relies on that.
    kind_ = converter_ ? Kind::other : Kind::utf8;
  }
}

// Defined here because the unique_ptr member needs the complete CodesetConverter, which the header
// only declares.
OutputCharset::~OutputCharset() = default;
OutputCharset::OutputCharset(OutputCharset&& other) noexcept = default;

void OutputCharset::encode(std::string_view utf8, std::string& out) const {
  switch (kind_) {
    case Kind::utf8:
      out += utf8;
      return;
    case Kind::cp866:
      for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = next_code_point(utf8, i);
        // A malformed byte arrives here as U+FFFD, which the table lacks, and so comes out as "?".
        out += c < 0x80 ? static_cast<char>(c) : cp866_byte(c);
      }
      return;
    case Kind::other:
      converter_->encode(utf8, out);
      return;
  }
}

}  // namespace rt
