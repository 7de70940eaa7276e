#pragma once
// The terminal's character set for the texts the programs write. The texts are held in UTF-8;
// they go out unchanged to a UTF-8 terminal (also the choice for the C/POSIX locale), through a
// small table of our own to a CP866 one, and through the system's converter to any other
// (codeset_converter.h).

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class CodesetConverter;

class OutputCharset {
 public:
  // The character set of the locale's LC_CTYPE (codeset_converter.h: locale_codeset).
  static OutputCharset from_locale();
  // A codeset name as nl_langinfo(CODESET) gives it.
  explicit OutputCharset(std::string_view codeset);
  ~OutputCharset();
  OutputCharset(OutputCharset&& other) noexcept;
  OutputCharset(const OutputCharset&) = delete;
  OutputCharset& operator=(const OutputCharset&) = delete;
  OutputCharset& operator=(OutputCharset&&) = delete;

  bool is_utf8() const { return kind_ == Kind::utf8; }
  // Appends `utf8` converted; a character the set lacks becomes '?'.
  void encode(std::string_view utf8, std::string& out) const;

 private:
  enum class Kind { utf8, cp866, other };
  Kind kind_ = Kind::utf8;
  std::unique_ptr<CodesetConverter> converter_;  // for `other`
};

// The next character of UTF-8 text at `position` (advanced past it); a malformed sequence gives
// U+FFFD and advances by one byte.
char32_t next_code_point(std::string_view utf8, std::size_t& position);

}  // namespace rt
