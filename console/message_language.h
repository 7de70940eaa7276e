#pragma once
// The language of the help and the usage report: Russian for a Russian locale, English
// otherwise (the dialogue itself is always Russian). The locale of messages is the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty, as the C library takes it.

namespace rt {

enum class Language { english, russian };

// The three variables' values, each null when unset.
Language message_language(const char* lc_all, const char* lc_messages, const char* lang);

// The same from the environment.
Language message_language_of_environment();

}  // namespace rt
