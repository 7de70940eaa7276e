/*
 * Converts UTF-8 text to a named character set through iconv. open() obtains the conversion
 * descriptor and hands it to an IconvConverter, which owns it until destruction. Each encode()
 * appends to the caller's string and finishes by returning the descriptor to its initial state,
 * ready for the next call.
 */
#include "console/codeset_converter.h"

#include <iconv.h>
#include <langinfo.h>

#include "console/charset.h"

namespace rt {

namespace {

class IconvConverter : public CodesetConverter {
 public:
  explicit IconvConverter(iconv_t converter) : converter_(converter) {}
  ~IconvConverter() override { iconv_close(converter_); }
  // A copy would close the same descriptor a second time.
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  void encode(std::string_view utf8, std::string& out) override {
    // One character at a time, so that one the set lacks costs only itself.
    for (std::size_t i = 0; i < utf8.size();) {
      const std::size_t start = i;
      next_code_point(utf8, i);
      char* in = const_cast<char*>(utf8.data() + start);
      std::size_t in_left = i - start;
      char buffer[16];
      char* converted = buffer;
      std::size_t out_left = sizeof buffer;
      if (iconv(converter_, &in, &in_left, &converted, &out_left) == static_cast<std::size_t>(-1)) {
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        out += '?';
      } else {
        out.append(buffer, static_cast<std::size_t>(converted - buffer));
      }
    }
    // Any closing shift sequence of a stateful set.
    char buffer[16];
    char* converted = buffer;
    std::size_t out_left = sizeof buffer;
    // For a stateless set this yields no bytes.
    if (iconv(converter_, nullptr, nullptr, &converted, &out_left) != static_cast<std::size_t>(-1)) {
      out.append(buffer, static_cast<std::size_t>(converted - buffer));
    }
  }

 private:
  iconv_t converter_;
};

}  // namespace

// Follows the locale in force, so setlocale must have run first.
std::string locale_codeset() { return nl_langinfo(CODESET); }

std::unique_ptr<CodesetConverter> CodesetConverter::open(std::string_view codeset) {
  const iconv_t converter = iconv_open(std::string(codeset).c_str(), "UTF-8");
  // iconv_open signals failure with -1, not null; the caller gets null for a set iconv cannot
  // convert to.
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::make_unique<IconvConverter>(converter);
}

}  // namespace rt
