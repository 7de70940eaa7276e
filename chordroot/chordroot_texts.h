#pragma once
// Everything chordroot writes in words: its name, the --help text, the prompts and the messages.

#include <string_view>

#include "console/dialogue_steps.h"
#include "console/program_info.h"
#include "expression/function_option.h"

namespace chordroot {

// The variables of a function given with --function, in the order the method hands them.
inline constexpr std::string_view function_variables[] = {"x"};

struct Texts {
  rt::ProgramInfo program;  // the name, the help in both languages, a sample run's numbers
  expression::FunctionInfo function;  // the function the program takes, and its own written in the language
  rt::Prompt left_bound_prompt;
  rt::Prompt right_bound_prompt;
  rt::Prompt accuracy_prompt;
  std::string_view root_label;
  std::string_view value_label;
  std::string_view accuracy_not_reached;
  std::string_view interval_rejected;
};

inline constexpr Texts texts{
    .program =
        {
            .name = "chordroot",
            .help =
                "chordroot — корень уравнения x^3 - 7.1x + 6.25 = 0 на интервале методом хорд.\n"
                "Программа спрашивает левую и правую границы интервала и точность; на концах\n"
                "интервала функция должна иметь разные знаки. Числа можно набрать или подать\n"
                "на вход, например: printf '1\\n1.5\\n0.0001\\n' | chordroot\n"
                "Код завершения: 0 — корень найден или интервал введен некорректно;\n"
                "1 — заданная точность не достигнута; 106 — неверно набранное число;\n"
                "205 — переполнение.\n",
            .help_english =
                "chordroot — a root of x^3 - 7.1x + 6.25 = 0 on an interval by the method of\n"
                "chords. The program asks for the left and right bounds of the interval and the\n"
                "accuracy; the function must have opposite signs at the bounds. The numbers can\n"
                "be typed or piped in, for example: printf '1\\n1.5\\n0.0001\\n' | chordroot\n"
                "Exit codes: 0 — a root was found, or the interval was wrong; 1 — the accuracy\n"
                "was not reached; 106 — a mistyped number; 205 — overflow.\n",
            .example = "1 1.5 0.0001",
        },
    .function =
        {
            .variables = function_variables,
            .built_in = "x*x*x-7.1*x+6.25",
            .role_russian = "левая часть f(x) уравнения f(x) = 0",
            .role_english = "the left-hand side f(x) of f(x) = 0",
            .example = "-f 'x^3-2*x-5' 2 3 1e-9",
        },
    .left_bound_prompt = {"Введите левую границу интервала : ", false},
    .right_bound_prompt = {"Введите правую границу интервала : ", false},
    .accuracy_prompt = {"Введите точность вычислений : ", false},
    .root_label = "корень уравнения =",
    .value_label = "значение функции при подстановке данного корня =",
    .accuracy_not_reached = "Заданная точность не достигнута",
    .interval_rejected = "интервал введен некорректно",
};

}  // namespace chordroot
