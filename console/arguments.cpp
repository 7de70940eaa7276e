/*
 * Sorts the words of a command line into numbers, options and a request for help or version, going
 * through them once from left to right. The first word that does not fit ends the reading with a
 * usage error that names it. Names and values in the result are views, so the words and the option
 * tables must outlive it.
 */
#include "console/arguments.h"

#include <algorithm>

namespace rt {

namespace {

bool is_option_word(std::string_view word) {
  if (!word.starts_with('-')) return false;
  if (word.size() == 1) return true;  // "-" alone is no number
  const char next = word[1];
  // "-5", "-.5" and "-$1F" thus pass as numbers, while "-x" is an option word.
  return !((next >= '0' && next <= '9') || next == '.' || next == '$');
}

const Option* find_option(std::string_view word, std::span<const Option> added) {
  // The console's own options are searched first, so an added one of the same name cannot replace
  // them.
  for (const std::span<const Option> options : {std::span<const Option>(console_options), added}) {
    const auto option = std::find_if(options.begin(), options.end(), [word](const Option& known) { return known.name == word; });
    if (option != options.end()) return &*option;
  }
  return nullptr;
}

}  // namespace

Arguments parse_arguments(std::span<const char* const> words, std::span<const Option> added) {
  Arguments result;
  const auto refuse = [&result](Refusal refusal, std::string_view word) {
    result.action = Action::usage_error;
    result.refusal = refusal;
    result.refused = word;
    // What was gathered before the refused word is dropped, so a refused line never carries half a
    // run.
    result.numbers.clear();
    result.options.clear();
    return result;
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    // --help and --version take nothing beside them: the first word after one is refused.
    if (result.action != Action::dialogue) return refuse(Refusal::unexpected, word);
    if (!options_ended && is_option_word(word)) {
      if (word == "--") {
        options_ended = true;
        continue;
      }
      const Option* option = find_option(word, added);
      // The whole word is looked up first and cut at "=" only when that fails. The cut is at the
      // first "=", so "--name=a=b" gives the value "a=b". An option that does not allow this form
      // is refused below as unknown.
      if (const auto equals = word.find('='); !option && equals != std::string_view::npos) {
        const Option* const named = find_option(word.substr(0, equals), added);
        if (named && named->value_after_equals) {
          result.options.push_back({named->name, word.substr(equals + 1)});
          continue;
        }
      }
      if (!option) return refuse(Refusal::unknown, word);
      if (option->action != Action::dialogue) {
        // Help and version must come first: after a number or another option they are refused too.
        if (i != 0) return refuse(Refusal::unexpected, word);
        result.action = option->action;
        continue;
      }
      if (option->takes_value && i + 1 == words.size()) return refuse(Refusal::missing_value, word);
      // The next word is taken as the value whatever it looks like, even "--help" or "--", and ++i
      // keeps the loop from reading it again.
      result.options.push_back({word, option->takes_value ? std::string_view(words[++i]) : std::string_view()});
      continue;
    }
    if (word.empty()) return refuse(Refusal::unknown, word);  // no number, and mostly an unset shell variable
    result.numbers.push_back(word);
  }
  return result;
}

std::string input_lines(const std::vector<std::string_view>& numbers) {
  std::string text;
  for (const std::string_view number : numbers) {
    text += number;
    text += '\n';
  }
  return text;
}

}  // namespace rt
