#include "recording/recording_options.h"

namespace recording {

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

std::optional<std::string_view> unknown_trace_format(std::span<const rt::GivenOption> options) {
  for (auto option = options.rbegin(); option != options.rend(); ++option) {
    if (option->name != "--trace-format") continue;
    if (option->value == "decimal" || option->value == "hex") return std::nullopt;
    return option->value;
  }
  return std::nullopt;
}

namespace {

struct Phrases {
  std::string_view file_failure;  // a file named on the command line cannot be opened
  std::string_view trace_failure;  // then the reason, then trace_dropped
  std::string_view trace_dropped;
  std::string_view picture_failure;
};

constexpr Phrases russian{
    "файл не удалось открыть",
    "трассу не удалось записать",
    "; дальше она не пишется",
    "картинку не удалось записать",
};

constexpr Phrases english{
    "the file could not be opened",
    "the trace could not be written",
    "; the rest of it is dropped",
    "the picture could not be written",
};

const Phrases& phrases(rt::Language language) { return language == rt::Language::russian ? russian : english; }

}  // namespace

std::string file_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason) {
  return rt::failure_report(info, phrases(language).file_failure, reason);
}

std::string trace_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason) {
  const Phrases& words = phrases(language);
  return rt::failure_report(info, words.trace_failure, reason, words.trace_dropped);
}

std::string picture_failure_report(const rt::ProgramInfo& info, rt::Language language, std::string_view reason) {
  return rt::failure_report(info, phrases(language).picture_failure, reason);
}

}  // namespace recording
