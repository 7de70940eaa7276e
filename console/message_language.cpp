/*
 * Takes the first locale value that is set and not empty, then tests its language part.
 */
#include "console/message_language.h"

#include <cstdlib>
#include <string_view>

namespace rt {

Language message_language(const char* lc_all, const char* lc_messages, const char* lang) {
  std::string_view locale;
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // language[_territory][.codeset][@modifier]: the language is "ru".
  if (!locale.starts_with("ru")) return Language::english;
  const std::string_view rest = locale.substr(2);
  // The character after "ru" must end the language part: "ru" and "ru_RU.UTF-8" give Russian,
  // while "run" leaves "n" and gives English.
  return rest.empty() || rest[0] == '_' || rest[0] == '.' || rest[0] == '@' ? Language::russian : Language::english;
}

Language message_language_of_environment() {
  return message_language(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace rt
