#include "console/command_line_help.h"

#include <algorithm>

namespace rt {

namespace {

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
};

const Phrases& phrases(Language language) { return language == Language::russian ? russian : english; }

// "integral [--trace FILE] [--plot FILE.svg] [--] [NUMBER...]" and "integral -h | --help | --version",
// every option named: the two forms of the command line.
std::string run_usage(const ProgramInfo& info, const Phrases& words, const OptionWords& added) {
  const std::string name(info.name);
  return name + (added.usage.empty() ? "" : " " + std::string(added.usage)) + " [--] [" + std::string(words.number) + "...]";
}
std::string answer_usage(const ProgramInfo& info) { return std::string(info.name) + " -h | --help | --version"; }

// The columns a UTF-8 text takes: one a character.
std::size_t columns(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// In the help, each form on a line of its own within 80 columns: the options of a run broken
// before "[--]" when they would pass it.
std::string help_usage(const ProgramInfo& info, const Phrases& words, const OptionWords& added) {
  constexpr std::size_t width = 80;
  const std::string indent(columns(words.usage_in_help), ' ');
  std::string form = run_usage(info, words, added);
  if (indent.size() + columns(form) > width && !added.usage.empty()) {
    const std::size_t cut = form.rfind(" [--]");
    form = form.substr(0, cut) + "\n" + indent + std::string(info.name.size() + 1, ' ') + form.substr(cut + 1);
  }
  return std::string(words.usage_in_help) + form + "\n" + indent + answer_usage(info) + "\n";
}

}  // namespace

std::string help_text(const ProgramInfo& info, Language language, const OptionWords& added) {
  const Phrases& words = phrases(language);
  std::string text(language == Language::english && !info.help_english.empty() ? info.help_english : info.help);
  if (info.example.empty()) return text;
  text += words.usage_exit;
  text += added.usage_exit;
  text += words.shared_exit_codes;
  text += '\n';
  text += help_usage(info, words, added);
  text += words.numbers_as_input;
  text += info.name;
  text += ' ';
  text += info.example;
  text += words.after_example;
  text += added.help_lines;
  text += words.console_options;
  return text;
}

std::string usage_report(const ProgramInfo& info, Language language, Refusal refusal, std::string_view refused,
                         const OptionWords& added) {
  const Phrases& words = phrases(language);
  const std::string_view what = refusal == Refusal::unexpected      ? words.unexpected
                                : refusal == Refusal::missing_value ? words.missing_value
                                                                    : words.unknown;
  return std::string(info.name) + ": " + std::string(what) + " \"" + std::string(refused) + "\"; " +
         std::string(words.usage) + run_usage(info, words, added) + " | " + answer_usage(info) + "\n";
}

std::string failure_report(const ProgramInfo& info, std::string_view what, std::string_view reason,
                           std::string_view after) {
  return std::string(info.name) + ": " + std::string(what) + ": " + std::string(reason) + std::string(after) + "\n";
}

std::string input_failure_report(const ProgramInfo& info, Language language, std::string_view reason) {
  return failure_report(info, phrases(language).input_failure, reason);
}

}  // namespace rt
