#include "console/command_line_help.h"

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
    "; число со знаком минус — всегда число.\n",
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
    "; a negative number is always a number.\n",
    "  --                ends the options: every argument after it is a number\n"
    "  -h, --help        this help\n"
    "  --version         the program's version\n",
    "unknown argument",
    "unexpected argument",
    "no value for the argument",
    "the numbers of the command line could not be made the input",
};

const Phrases& phrases(Language language) { return language == Language::russian ? russian : english; }

// "integral [--] [NUMBER...] | integral [--help | --version]"
std::string usage(const ProgramInfo& info, const Phrases& words) {
  const std::string name(info.name);
  return name + " [--] [" + std::string(words.number) + "...] | " + name + " [--help | --version]";
}

}  // namespace

std::string help_text(const ProgramInfo& info, Language language, std::span<const OptionWords> added) {
  const Phrases& words = phrases(language);
  std::string text(language == Language::english && !info.help_english.empty() ? info.help_english : info.help);
  if (info.example.empty()) return text;
  text += words.usage_exit;
  for (const OptionWords& part : added) text += part.usage_exit;
  text += words.shared_exit_codes;
  text += '\n';
  text += words.usage_in_help;
  text += usage(info, words);
  text += '\n';
  text += words.numbers_as_input;
  text += info.name;
  text += ' ';
  text += info.example;
  text += words.after_example;
  for (const OptionWords& part : added) text += part.help_lines;
  text += words.console_options;
  return text;
}

std::string usage_report(const ProgramInfo& info, Language language, Refusal refusal, std::string_view refused) {
  const Phrases& words = phrases(language);
  const std::string_view what = refusal == Refusal::unexpected      ? words.unexpected
                                : refusal == Refusal::missing_value ? words.missing_value
                                                                    : words.unknown;
  return std::string(info.name) + ": " + std::string(what) + " \"" + std::string(refused) + "\"; " +
         std::string(words.usage) + usage(info, words) + "\n";
}

std::string failure_report(const ProgramInfo& info, std::string_view what, std::string_view reason,
                           std::string_view after) {
  return std::string(info.name) + ": " + std::string(what) + ": " + std::string(reason) + std::string(after) + "\n";
}

std::string input_failure_report(const ProgramInfo& info, Language language, std::string_view reason) {
  return failure_report(info, phrases(language).input_failure, reason);
}

}  // namespace rt
