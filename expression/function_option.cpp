/*
 * Builds the words around a user's function in two languages and turns the option's value into a
 * compiled Function. One Phrases table per language feeds both the help, joined in help_lines, and
 * the refusals, joined in describe. The constructor makes the help in both languages at once,
 * while given_function takes the language as an argument and words only the report it needs. An
 * empty list of variables marks a program that takes no function: the constructor then leaves the
 * help out, and given_function refuses the option.
 */
#include "expression/function_option.h"

#include <algorithm>

namespace expression {

namespace {

// Both tables below fill these fields by position, so a field added, removed or moved here has to
// change in the same place in each. Most are fragments that carry their own leading space or
// punctuation, since the code joins them as they are.
struct Phrases {
  std::string_view usage_exit;  // after the other parts' meanings of exit code 2
  std::string_view placeholder;
  std::string_view instead_of;   // after what f is, before the program's own
  std::string_view for_example;  // then the name and a sample run
  std::string_view language;     // then the variables
  std::string_view language_rest;
  std::string_view takes_none;   // after the program's name
  std::string_view at_column;
  std::string_view did_you_mean;
  std::string_view after_hint;
  // By Fault, "{token}" and "{program}" standing for the token and the program's name.
  std::string_view faults[15];
};

constexpr Phrases russian{
    ", неверное выражение --function",
    "ВЫРАЖ",
    ", заданная как ВЫРАЖ, вместо",
    "; например:",
    "(или --function=ВЫРАЖ). В ВЫРАЖ: числа, как их набирают, ",
    ", pi, + - * /, унарный минус, скобки, ^ с целым показателем (x^3 значит (x*x)*x, x^-2 "
    "значит 1/(x*x)) и abs sqrt exp ln sin cos tan atan; сначала ^ (справа налево), затем "
    "унарный минус, * /, + - (слева направо); каждая операция округляется отдельно, в порядке "
    "записи. В f: 200\u00a0— деление на ноль, 205\u00a0— переполнение, 207\u00a0— sqrt отрицательного числа "
    "или ln числа <= 0",
    " не принимает функцию",
    " в столбце ",
    "; может быть, ",
    "?",
    {
        "функция пуста",
        "недопустимый знак \"{token}\"",
        "неизвестное имя \"{token}\"",
        "у {program} нет переменной {token}",
        "ожидается число, имя или \"(\"",
        "ожидается знак операции",
        "ожидается \"(\" после {token}",
        "ожидается \")\"",
        "\")\" без \"(\"",
        "ожидается целый показатель степени",
        "показатель степени не целый",
        "показатель степени больше 1000 по модулю",
        "число длиннее 64 знаков",
        "число \"{token}\" вне диапазона",
        "слишком глубокая вложенность",
    },
};

constexpr Phrases english{
    ", or a wrong --function",
    "EXPR",
    " as EXPR, instead of",
    "; for example:",
    "(also --function=EXPR). EXPR holds numbers as typed, ",
    ", pi, + - * /, unary minus, parentheses, ^ with a whole number (x^3 is (x*x)*x, x^-2 is "
    "1/(x*x)) and abs sqrt exp ln sin cos tan atan; ^ binds first, right to left, then unary "
    "minus, * /, + -, left to right; each operator is one rounded operation, in the order "
    "written. In f: 200\u00a0— division by zero, 205\u00a0— overflow, 207\u00a0— sqrt of a negative number "
    "or ln of a number <= 0",
    " takes no function",
    " at column ",
    "; did you mean ",
    "?",
    {
        "the function is empty",
        "unexpected character \"{token}\"",
        "unknown name \"{token}\"",
        "{token} is not a variable of {program}",
        "expected a number, a name or \"(\"",
        "expected an operator",
        "expected \"(\" after {token}",
        "expected \")\"",
        "\")\" without \"(\"",
        "expected a whole-number exponent",
        "the exponent is not a whole number",
        "exponent larger than 1000 in size",
        "number longer than 64 characters",
        "number \"{token}\" out of range",
        "nested too deeply",
    },
};

// The array always has 15 places, so this ties the last Fault to index 14. It does not see a
// phrase left out of a table: that place would be an empty string, and the phrases after it would
// belong to the wrong faults.
static_assert(static_cast<int>(Fault::too_deep) + 1 == std::size(english.faults));

// Any language other than Russian gets the English words.
const Phrases& phrases(rt::Language language) { return language == rt::Language::russian ? russian : english; }

// `pattern` with "{token}" and "{program}" filled in.
std::string filled(std::string_view pattern, std::string_view token, std::string_view program) {
  std::string text;
  // Eats the pattern from the front and never reads again what it has put in, so a token that
  // itself contains "{program}" comes out as typed. The 7 and 9 below are the lengths of the two
  // marks.
  while (!pattern.empty()) {
    if (pattern.starts_with("{token}")) {
      text += token;
      pattern.remove_prefix(7);
    } else if (pattern.starts_with("{program}")) {
      text += program;
      pattern.remove_prefix(9);
    } else {
      // One byte at a time is enough: the bytes of a Cyrillic letter are copied one after another
      // in their order.
      text += pattern.front();
      pattern.remove_prefix(1);
    }
  }
  return text;
}

std::string variable_list(Variables variables) {
  std::string text;
  // The separator goes before each name but the first: x and y give "x, y".
  for (const std::string_view name : variables) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

// "  -f, --function EXPR" on a line of its own, then what f is, the program's own and a sample
// run, then the language.
std::string help_lines(const rt::ProgramInfo& program, const FunctionInfo& function, const Phrases& words,
                       std::string_view role) {
  constexpr std::size_t indent = 20;
  // The sample run on a line of its own, in one piece.
  std::string example = std::string(program.name) + " " + std::string(function.example);
  // Each plain space becomes a no-break one. The loop ends because the replacement holds no plain
  // space for find to meet again.
  for (std::size_t at; (at = example.find(' ')) != std::string::npos;) example.replace(at, 1, "\u00a0");
  return "  -f, --function " + std::string(words.placeholder) + "\n" +
         rt::wrapped(std::string(role) + std::string(words.instead_of) + " " + std::string(function.built_in) +
                         std::string(words.for_example),
                     indent) +
         rt::wrapped(example, indent) +
         rt::wrapped(std::string(words.language) + variable_list(function.variables) + std::string(words.language_rest), indent);
}

}  // namespace

FunctionOption::FunctionOption(const rt::ProgramInfo& program, const FunctionInfo& function)
    : group_{option_table, {}, {}} {
  // The group keeps option_table even so, and given_function can then answer the option with a
  // refusal of its own.
  if (function.variables.empty()) return;
  // The lines are stored in members before the group is built from them, so that the text lives as
  // long as the group does.
  russian_lines_ = help_lines(program, function, russian, function.role_russian);
  english_lines_ = help_lines(program, function, english, function.role_english);
  group_.russian = {russian_lines_, russian.usage_exit, "[-f ВЫРАЖ]"};
  group_.english = {english_lines_, english.usage_exit, "[-f EXPR]"};
}

std::string describe(const Error& error, rt::Language language, std::string_view program) {
  const Phrases& words = phrases(language);
  // The fault's number is the index of its phrase; a phrase without "{token}" leaves the token
  // unused.
  std::string text = filled(words.faults[static_cast<int>(error.fault)], error.token, program);
  // An empty function has no place to point at, so its message goes without a column.
  if (error.fault != Fault::empty) text += std::string(words.at_column) + std::to_string(error.column);
  if (!error.hint.empty()) text += std::string(words.did_you_mean) + std::string(error.hint) + std::string(words.after_hint);
  return text;
}

std::optional<Function> given_function(std::span<const rt::GivenOption> options, const rt::ProgramInfo& program,
                                       const FunctionInfo& function, rt::Language language, std::string& report) {
  // Searching from the end makes the last one win, under either name: "-f x --function=x^2" gives
  // x^2. The earlier texts are not compiled, so a mistake in them goes unreported.
  const auto given = std::find_if(options.rbegin(), options.rend(), [](const rt::GivenOption& option) {
    return std::any_of(std::begin(option_table), std::end(option_table),
                       [&option](const rt::Option& known) { return known.name == option.name; });
  });
  // An empty Function inside the optional is a success; nullopt is kept for a refusal, and only
  // then is the report written.
  if (given == options.rend()) return Function();
  // Checked only once the option is found: a program without variables still runs normally when
  // nobody gives it a function.
  if (function.variables.empty()) {
    report = rt::failure_report(program, "--function", std::string(program.name) + std::string(phrases(language).takes_none));
    return std::nullopt;
  }
  Compiled compiled = compile(given->value, function.variables);
  if (compiled.error) {
    report = rt::failure_report(program, "--function", describe(*compiled.error, language, program.name));
    return std::nullopt;
  }
  // The move is written out because a member of a local variable is not moved from by a plain
  // return; the text and the code would be copied.
  return std::move(compiled.function);
}

}  // namespace expression
