/*
 * Composes the text of --help and the reports of refused command lines and of failed input or
 * output, in Russian or English. The fixed wording lies in one Phrases table for each language;
 * the name, example and own help come from the program's ProgramInfo, and the added options bring
 * their own pieces. The usage is built in one place and serves both the help, where it is broken
 * into lines, and the report, where it stays on one. Widths are counted in characters and not in
 * bytes, since the Russian texts take two bytes a letter.
 */
#include "console/command_line_help.h"

#include <algorithm>

namespace rt {

namespace {

// Both tables fill these fields by position, so a new phrase has to go to the same place in each.
// Adjacent string literals without a comma between them form one phrase.
struct Phrases {
  std::string_view usage_exit;         // after the program's own exit codes, then the added one's
  std::string_view shared_exit_codes;  // then these
  std::string_view usage;              // before the usage in a report
  std::string_view usage_in_help;      // the same, heading the help's usage line
  std::string_view number;             // the placeholder of a number in the usage
  std::string_view numbers_as_input;   // then the example
  std::string_view after_example;      // then the added options
  std::string_view console_options;
  std::string_view unknown;
  std::string_view unexpected;
  std::string_view missing_value;
  std::string_view input_failure;
  std::string_view output_failure;
};

constexpr Phrases russian{
    "Также 2 — неверный аргумент командной строки",
    ";\n74 — вывод не удалось записать; 255 — прервано нажатием Ctrl-C.\n",
    "вызов: ",
    "Вызов: ",
    "ЧИСЛО",
    "Числа в командной строке идут на вход по одному в строке, как из канала,\n"
    "например: ",
    "\nЧисло со знаком минус — всегда число.\n",
    "  --                конец ключей: все аргументы после него — числа\n"
    "  -h, --help        эта справка\n"
    "  --version         версия программы\n",
    "неизвестный аргумент",
    "лишний аргумент",
    "нет значения у аргумента",
    "числа из командной строки не удалось подать на вход",
    "вывод не удалось записать",
};

constexpr Phrases english{
    "Also 2 — a bad command-line argument",
    ";\n74 — the output could not be written; 255 — interrupted by Ctrl-C.\n",
    "usage: ",
    "Usage: ",
    "NUMBER",
    "Numbers on the command line are the input, one to a line, as from a pipe,\n"
    "for example: ",
    "\nA negative number is always a number.\n",
    "  --                ends the options: every argument after it is a number\n"
    "  -h, --help        this help\n"
    "  --version         the program's version\n",
    "unknown argument",
    "unexpected argument",
    "no value for the argument",
    "the numbers of the command line could not be made the input",
    "cannot write the output",
};

const Phrases& phrases(Language language) { return language == Language::russian ? russian : english; }

// "integral [--trace FILE] [--plot FILE.svg] [--] [NUMBER...]" and "integral -h | --help | --version",
// every option named: the two forms of the command line.
std::string run_usage(const ProgramInfo& info, const Phrases& words, std::span<const OptionWords> added) {
  std::string form(info.name);
  for (const OptionWords& part : added) {
    // A part without usage text adds nothing, not even a space. With no parts the English form for
    // chordroot is "chordroot [--] [NUMBER...]".
    if (!part.usage.empty()) form += " " + std::string(part.usage);
  }
  return form + " [--] [" + std::string(words.number) + "...]";
}
std::string answer_usage(const ProgramInfo& info) { return std::string(info.name) + " -h | --help | --version"; }

// The columns a UTF-8 text takes: one a character.
std::size_t columns(std::string_view utf8) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: "ЧИСЛО" has ten bytes but
  // takes five columns.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// In the help, each form on a line of its own within 80 columns: the options of a run broken
// before "[--]" when they would pass it.
std::string help_usage(const ProgramInfo& info, const Phrases& words, std::span<const OptionWords> added) {
  constexpr std::size_t width = 80;
  // Measured in columns, since "Вызов: " has 12 bytes but is 7 columns wide; its size in bytes
  // would push the later lines too far right.
  const std::string indent(columns(words.usage_in_help), ' ');
  // Broken before an option that would pass the width, the next line under the first option.
  const std::string whole = run_usage(info, words, added);
  const std::string hanging = indent + std::string(info.name.size() + 1, ' ');
  // The name is everything before the first " [". There is always one, because run_usage ends
  // every form with "[--]" and the number placeholder.
  std::string form = whole.substr(0, whole.find(" ["));
  std::size_t column = indent.size() + columns(form);
  // Cutting at " [" and not at every space keeps an option together with its value, as in
  // "[--trace FILE]".
  for (std::size_t at = whole.find(" ["); at != std::string::npos;) {
    const std::size_t next = whole.find(" [", at + 1);
    const std::string option = whole.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    // The 1 is the space before the option. After "Usage: chordroot" the column is 16, "[--]"
    // takes it to 21 and "[NUMBER...]" to 33, well within the width.
    if (column + 1 + columns(option) > width) {
      form += "\n" + hanging + option;
      column = hanging.size() + columns(option);
    } else {
      form += " " + option;
      column += 1 + columns(option);
    }
    at = next;
  }
  // The second form is indented to stand under the name in the first.
  return std::string(words.usage_in_help) + form + "\n" + indent + answer_usage(info) + "\n";
}

}  // namespace

// Fills lines greedily, word by word, up to 80 columns including the indent. Only plain spaces
// separate words; a newline in the text would be counted as an ordinary character, so callers pass
// text without any.
std::string wrapped(std::string_view text, std::size_t indent) {
  constexpr std::size_t width = 80;
  constexpr std::string_view no_break = "\u00a0";
  std::string result(indent, ' ');
  std::size_t column = indent;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    std::string word(text.substr(0, end));
    // The last word has no space after it, and removing more than is left would be undefined,
    // hence the min.
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t word_columns = columns(word);
    // Words joined by a no-break space have been measured and kept together as one; now the joint
    // becomes a plain space. Both take one column, so the width counted above still holds.
    for (std::size_t at; (at = word.find(no_break)) != std::string::npos;) word.replace(at, no_break.size(), " ");
    // The first test makes sure the line already holds a word. A word wider than the whole line
    // thus gets its own line unbroken, with no empty one before it.
    if (column > indent && column + 1 + word_columns > width) {
      result += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      result += ' ';
      ++column;
    }
    result += word;
    column += word_columns;
  }
  return result + "\n";
}

std::string help_text(const ProgramInfo& info, Language language, std::span<const OptionWords> added) {
  const Phrases& words = phrases(language);
  std::string text(language == Language::english && !info.help_english.empty() ? info.help_english : info.help);
  // A program without an example gets its own help text alone, with no exit codes, usage or
  // options added.
  if (info.example.empty()) return text;
  std::string exit_2(words.usage_exit);
  for (const OptionWords& part : added) exit_2 += part.usage_exit;
  // The shared phrase is split at its first newline. The ";" before it closes the sentence about
  // exit code 2 and is wrapped with it, so it cannot slip to a line of its own; the lines after it
  // are already laid out and go in as they are.
  text += wrapped(exit_2 + std::string(words.shared_exit_codes.substr(0, words.shared_exit_codes.find('\n'))), 0);
  text += words.shared_exit_codes.substr(words.shared_exit_codes.find('\n') + 1);
  // The text so far ends its line, so this leaves an empty one before the usage.
  text += '\n';
  text += help_usage(info, words, added);
  text += words.numbers_as_input;
  text += info.name;
  text += ' ';
  text += info.example;
  text += words.after_example;
  for (const OptionWords& part : added) text += part.help_lines;
  text += words.console_options;
  return text;
}

std::string usage_report(const ProgramInfo& info, Language language, Refusal refusal, std::string_view refused,
                         std::span<const OptionWords> added) {
  const Phrases& words = phrases(language);
  // Any refusal other than the two named here is worded as an unknown argument.
  const std::string_view what = refusal == Refusal::unexpected      ? words.unexpected
                                : refusal == Refusal::missing_value ? words.missing_value
                                                                    : words.unknown;
  return std::string(info.name) + ": " + std::string(what) + " \"" + std::string(refused) + "\"; " +
         std::string(words.usage) + run_usage(info, words, added) + " | " + answer_usage(info) + "\n";
}

std::string failure_report(const ProgramInfo& info, std::string_view what, std::string_view reason,
                           std::string_view after) {
  // `after` goes between the reason and the line end, so it must bring its own separator.
  return std::string(info.name) + ": " + std::string(what) + ": " + std::string(reason) + std::string(after) + "\n";
}

std::string input_failure_report(const ProgramInfo& info, Language language, std::string_view reason) {
  return failure_report(info, phrases(language).input_failure, reason);
}

std::string output_failure_words(const ProgramInfo& info, Language language) {
  // Ends after the colon with no reason and no line end, unlike failure_report, so that the reason
  // can follow.
  return std::string(info.name) + ": " + std::string(phrases(language).output_failure) + ": ";
}

}  // namespace rt
