// The command line read into what it asks for, and the language of its messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/arguments.h"
#include "console/message_language.h"

namespace {

using rt::Action;
using rt::Refusal;

struct Case {
  std::vector<const char*> words;
  Action action;
  std::vector<std::string_view> numbers;
  Refusal refusal = Refusal::none;
  std::string_view refused = {};
};

std::string shown(const std::vector<const char*>& words) {
  std::string text;
  for (const char* word : words) text += std::string("[") + word + "]";
  return text;
}

void expect_reads(const Case& c, const rt::Arguments& got) {
  EXPECT_EQ(got.action, c.action) << shown(c.words);
  EXPECT_EQ(got.numbers, c.numbers) << shown(c.words);
  EXPECT_EQ(got.refusal, c.refusal) << shown(c.words);
  EXPECT_EQ(got.refused, c.refused) << shown(c.words);
}

TEST(Arguments, TheProgramsCommandLines) {
  const Case cases[] = {
      {{}, Action::dialogue, {}},
      {{"2", "0", "1", "0.001"}, Action::dialogue, {"2", "0", "1", "0.001"}},
      // A negative number is a number wherever it stands, also without "--".
      {{"-3", "-2", "0.001"}, Action::dialogue, {"-3", "-2", "0.001"}},
      {{"-.5", "-$FF", "+1", "-1e5"}, Action::dialogue, {"-.5", "-$FF", "+1", "-1e5"}},
      // Anything else that is no option is the dialogue's to read, and so to refuse with 106.
      {{"x", "1x", "2 0"}, Action::dialogue, {"x", "1x", "2 0"}},
      {{"--"}, Action::dialogue, {}},
      {{"--", "-x", "--help", "--", "-"}, Action::dialogue, {"-x", "--help", "--", "-"}},
      {{"1", "--", "-h"}, Action::dialogue, {"1", "-h"}},
      {{"-h"}, Action::help, {}},
      {{"--help"}, Action::help, {}},
      {{"--version"}, Action::version, {}},
      // The word refused is the one that does not fit, never the option before it.
      {{"--help", "x"}, Action::usage_error, {}, Refusal::unexpected, "x"},
      {{"--help", "1"}, Action::usage_error, {}, Refusal::unexpected, "1"},
      {{"-h", "--"}, Action::usage_error, {}, Refusal::unexpected, "--"},
      {{"--version", "--help"}, Action::usage_error, {}, Refusal::unexpected, "--help"},
      {{"2", "0", "--help"}, Action::usage_error, {}, Refusal::unexpected, "--help"},
      {{"--", "2", "--help", "-h"}, Action::dialogue, {"2", "--help", "-h"}},
      {{"-x"}, Action::usage_error, {}, Refusal::unknown, "-x"},
      {{"-"}, Action::usage_error, {}, Refusal::unknown, "-"},
      {{"--5"}, Action::usage_error, {}, Refusal::unknown, "--5"},
      {{"-e5"}, Action::usage_error, {}, Refusal::unknown, "-e5"},
      {{"--helpx"}, Action::usage_error, {}, Refusal::unknown, "--helpx"},
      {{"--HELP"}, Action::usage_error, {}, Refusal::unknown, "--HELP"},
      {{"2", "0", "1", "-x", "0.001"}, Action::usage_error, {}, Refusal::unknown, "-x"},
      // An empty word is no number (mostly an unset shell variable), not even after "--".
      {{""}, Action::usage_error, {}, Refusal::unknown, ""},
      {{"--", "1", ""}, Action::usage_error, {}, Refusal::unknown, ""},
  };
  for (const Case& c : cases) expect_reads(c, rt::parse_arguments(c.words));
}

// Options added to the console's own: an option with a value, and one without.
TEST(Arguments, AnOptionWithAValueJoinsTheNumbers) {
  constexpr rt::Option options[] = {{"--trace", Action::dialogue, true}, {"--quiet", Action::dialogue}};
  const Case cases[] = {
      {{"--trace", "run.txt", "2", "0"}, Action::dialogue, {"2", "0"}},
      {{"2", "--trace", "-3", "0"}, Action::dialogue, {"2", "0"}},  // the value is taken as it is
      {{"--", "--trace", "run.txt"}, Action::dialogue, {"--trace", "run.txt"}},
      {{"1", "--trace"}, Action::usage_error, {}, Refusal::missing_value, "--trace"},
      {{"-h", "--trace", "run.txt"}, Action::usage_error, {}, Refusal::unexpected, "--trace"},
      {{"--trace", "run.txt", "-h"}, Action::usage_error, {}, Refusal::unexpected, "-h"},
      {{"--version"}, Action::version, {}},  // the console's own stay
      {{"--plot", "a.svg"}, Action::usage_error, {}, Refusal::unknown, "--plot"},  // only what is added
  };
  for (const Case& c : cases) expect_reads(c, rt::parse_arguments(c.words, options));
  // Without additions, an option of a part above the console is unknown.
  expect_reads({{"--trace", "run.txt"}, Action::usage_error, {}, Refusal::unknown, "--trace"},
               rt::parse_arguments(std::vector<const char*>{"--trace", "run.txt"}));

  const std::vector<const char*> words = {"--quiet", "--trace", "a", "1", "--trace", "--"};
  const rt::Arguments got = rt::parse_arguments(words, options);
  ASSERT_EQ(got.options.size(), 3u);
  EXPECT_EQ(got.options[0].name, "--quiet");
  EXPECT_EQ(got.options[0].value, "");
  EXPECT_EQ(got.options[1].value, "a");
  EXPECT_EQ(got.options[2].value, "--");  // a value, not the end of the options
  EXPECT_EQ(got.numbers, std::vector<std::string_view>{"1"});
}

// An option may take its value in its own word after "=", where its entry says so.
TEST(Arguments, AValueAfterEqualsWhereTheOptionTakesOne) {
  constexpr rt::Option options[] = {{"--function", Action::dialogue, true, true}, {"-f", Action::dialogue, true},
                                    {"--trace", Action::dialogue, true}};
  const Case cases[] = {
      {{"--function=x+1", "2"}, Action::dialogue, {"2"}},
      {{"--function=", "2"}, Action::dialogue, {"2"}},
      {{"--function==x"}, Action::dialogue, {}},
      {{"--trace=run.csv"}, Action::usage_error, {}, Refusal::unknown, "--trace=run.csv"},
      {{"-f=x"}, Action::usage_error, {}, Refusal::unknown, "-f=x"},
      {{"--functions=x"}, Action::usage_error, {}, Refusal::unknown, "--functions=x"},
      {{"--", "--function=x"}, Action::dialogue, {"--function=x"}},
  };
  for (const Case& c : cases) expect_reads(c, rt::parse_arguments(c.words, options));

  const std::vector<const char*> words = {"--function=x^2", "-f", "-x", "--function", "--function=1"};
  const rt::Arguments got = rt::parse_arguments(words, options);
  ASSERT_EQ(got.options.size(), 3u);
  EXPECT_EQ(got.options[0].name, "--function");  // the entry's name, not the word
  EXPECT_EQ(got.options[0].value, "x^2");
  EXPECT_EQ(got.options[1].name, "-f");
  EXPECT_EQ(got.options[1].value, "-x");  // a value, though it looks like an option
  EXPECT_EQ(got.options[2].value, "--function=1");
  EXPECT_EQ(rt::parse_arguments(std::vector<const char*>{"--function=x"}, options).options.at(0).value, "x");
}

TEST(Arguments, NumbersAreTheInputOneToALine) {
  EXPECT_EQ(rt::input_lines({}), "");
  EXPECT_EQ(rt::input_lines({"2", "-0.5", "1e-3"}), "2\n-0.5\n1e-3\n");
}

TEST(MessageLanguage, TheFirstLocaleSetAmongLcAllLcMessagesAndLang) {
  using rt::Language;
  struct LocaleCase {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
  };
  const LocaleCase cases[] = {
      {nullptr, nullptr, nullptr, Language::english},
      {nullptr, nullptr, "ru_RU.UTF-8", Language::russian},
      {nullptr, nullptr, "ru", Language::russian},
      {nullptr, nullptr, "ru_UA.KOI8-U", Language::russian},
      {nullptr, nullptr, "ru.CP866", Language::russian},
      {nullptr, nullptr, "ru@latin", Language::russian},
      {nullptr, nullptr, "en_US.UTF-8", Language::english},
      {nullptr, nullptr, "C.UTF-8", Language::english},
      {nullptr, nullptr, "run", Language::english},
      {nullptr, nullptr, "be_BY.UTF-8", Language::english},
      {"C", nullptr, "ru_RU.UTF-8", Language::english},
      {"C.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", Language::english},
      {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::russian},
      {"", nullptr, "ru_RU.UTF-8", Language::russian},  // set but empty counts as unset
      {"", "", "ru_RU.UTF-8", Language::russian},
      {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", Language::english},
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", Language::russian},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(rt::message_language(c.lc_all, c.lc_messages, c.lang), c.language)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
