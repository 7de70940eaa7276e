/*
 * Gives the recording options their help texts in Russian and English, picks out a trace format
 * that is not known, and words the reports of files refused or failing. Each report function takes
 * the phrases of the asked language and hands them, with the path or reason, to
 * rt::failure_report. Nothing is printed here: the reports are returned as strings.
 */
#include "recording/recording_options.h"

namespace recording {

// Both language blocks hold the same three strings in the same order, Russian first, matched by
// position. The header's extern declaration gives this const object external linkage; without it
// the definition would stay local to this source.
const rt::OptionGroup options{
    option_table,
    {
        "  --trace ФАЙЛ      каждый шаг метода в CSV, числа точно (- — поток ошибок);\n"
        "                    трасса долгого счета велика и замедляет его\n"
        "  --trace-format hex\n"
        "                    числа трассы шестнадцатеричными дробями C99 (0x1.8p+0): их\n"
        "                    точно читают strtod, float.fromhex в Python и numpy\n"
        "  --plot ФАЙЛ.svg   картинка счета в файл SVG, когда он закончен\n",
        ", файл --trace, --plot не открыт",
        "[--trace ФАЙЛ] [--trace-format hex] [--plot ФАЙЛ.svg]",
    },
    {
        "  --trace FILE      every step of the method to a CSV file, the numbers exact\n"
        "                    (- standard error); a long run's trace is large and slow\n"
        "  --trace-format hex\n"
        "                    the trace's numbers as C99 hexadecimal floats (0x1.8p+0),\n"
        "                    read exactly by strtod, Python's float.fromhex and numpy\n"
        "  --plot FILE.svg   a picture of the run to an SVG file, once it has ended\n",
        ", or a file of --trace, --plot not opened",
        "[--trace FILE] [--trace-format hex] [--plot FILE.svg]",
    },
};

// Looks only at the last --trace-format, the one Recording::open applies: after foo and then hex
// the answer is nullopt, after hex and then foo it is foo. The result is a view, so the text
// behind the options must outlive it.
std::optional<std::string_view> unknown_trace_format(std::span<const rt::GivenOption> options) {
  for (auto option = options.rbegin(); option != options.rend(); ++option) {
    if (option->name != "--trace-format") continue;
    if (option->value == "decimal" || option->value == "hex") return std::nullopt;
    return option->value;
  }
  return std::nullopt;
}

namespace {

// Filled by position in both tables: a phrase added here goes to the same place in each, since a
// string left out at the end would become an empty view without an error.
struct Phrases {
  std::string_view file_failure;  // a file named on the command line cannot be opened
  std::string_view no_reader;     // its reason when it is a FIFO that nothing reads
  std::string_view named_twice;   // then the path of --plot
  std::string_view standard_output;
  std::string_view standard_error;
  std::string_view trace_failure;  // then the reason, trace_rows, the count, trace_dropped
  std::string_view trace_rows;
  std::string_view trace_dropped;
  std::string_view picture_failure;
};

constexpr Phrases russian{
    "файл не удалось открыть",
    "этот именованный канал никто не читает",
    "--trace и --plot называют один файл",
    "в этот файл уже идет стандартный вывод",
    "в этот файл уже идет поток ошибок",
    "трассу не удалось записать",
    "; записано строк: ",
    ", дальше она не пишется",
    "картинку не удалось записать",
};

constexpr Phrases english{
    "the file could not be opened",
    "nothing reads this named pipe",
    "--trace and --plot name one file",
    "standard output already goes to this file",
    "standard error already goes to this file",
    "the trace could not be written",
    "; rows written: ",
    ", the rest is dropped",
    "the picture could not be written",
};

// Any language but Russian gets English. The reference stays valid for the whole run, as both
// tables are static.
const Phrases& phrases(rt::Language language) { return language == rt::Language::russian ? russian : english; }

}  // namespace

std::string file_refusal_report(const rt::ProgramInfo& info, rt::Language language, const FileRefusal& refusal) {
  const Phrases& words = phrases(language);
  using Why = FileRefusal::Why;
  switch (refusal.why) {
    case Why::cannot_open: return rt::failure_report(info, words.file_failure, refusal.path + ": " + refusal.reason);
    case Why::no_reader:
      // The path is followed by our own words, as strerror's text for ENXIO does not speak of a
      // reader.
      return rt::failure_report(info, words.file_failure, refusal.path + ": " + std::string(words.no_reader));
    case Why::named_twice: return rt::failure_report(info, words.named_twice, refusal.path);
    case Why::standard_output: return rt::failure_report(info, words.standard_output, refusal.path);
    case Why::standard_error: return rt::failure_report(info, words.standard_error, refusal.path);
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return rt::failure_report(info, words.file_failure, refusal.path);
}

std::string trace_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason,
                                 std::int64_t rows) {
  const Phrases& words = phrases(language);
  // With 12 rows the last argument is "; rows written: 12, the rest is dropped" in English: the
  // phrases carry their own punctuation and spaces.
  return rt::failure_report(info, words.trace_failure, reason,
                            std::string(words.trace_rows) + std::to_string(rows) + std::string(words.trace_dropped));
}

std::string picture_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason) {
  return rt::failure_report(info, phrases(language).picture_failure, reason);
}

}  // namespace recording
