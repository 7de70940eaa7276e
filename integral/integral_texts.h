#pragma once
// Everything integral writes in words: its name, the --help text, the prompts and the messages.

#include <string_view>

#include "console/dialogue_steps.h"
#include "console/program_info.h"
#include "expression/function_option.h"

namespace integral {

// The variables of a function given with --function, in the order the method hands them.
inline constexpr std::string_view function_variables[] = {"x"};

struct Texts {
  rt::ProgramInfo program;  // the name, the help in both languages, a sample run's numbers
  expression::FunctionInfo function;  // the function the program takes, and its own written in the language
  rt::Prompt steps_prompt;
  rt::Prompt lower_limit_prompt;
  rt::Prompt upper_limit_prompt;
  rt::Prompt accuracy_prompt;
  std::string_view result_label;
  std::string_view accuracy_not_reached;
};

inline constexpr Texts texts{
    .program =
        {
            .name = "integral",
            .help =
                "integral — определенный интеграл функции 1 / (x + cos x) по формуле Симпсона.\n"
                "Число шагов удваивается, пока оценка Рунге |S(n) - S(2n)| / 15 не станет меньше\n"
                "точности. Программа спрашивает число шагов, нижний и верхний пределы и точность;\n"
                "числа можно набрать или подать на вход, например:\n"
                "printf '2\\n0\\n1\\n0.001\\n' | integral\n"
                "Код завершения: 0 — интеграл найден; 1 — заданная точность не достигнута;\n"
                "106 — неверно набранное число; 200 — деление на ноль; 205 — переполнение.\n",
            .help_english =
                "integral — the definite integral of 1 / (x + cos x) by Simpson's rule.\n"
                "The step count is doubled until Runge's estimate |S(n) - S(2n)| / 15 is below\n"
                "the accuracy. The program asks for the step count, the lower and upper limits\n"
                "and the accuracy; the numbers can be typed or piped in, for example:\n"
                "printf '2\\n0\\n1\\n0.001\\n' | integral\n"
                "Exit codes: 0 — the integral was found; 1 — the accuracy was not reached;\n"
                "106 — a mistyped number; 200 — division by zero; 205 — overflow.\n",
            .example = "2 0 1 0.001",
        },
    .function =
        {
            .variables = function_variables,
            .built_in = "1/(x+cos(x))",
            .role_russian = "подынтегральная функция f(x)",
            .role_english = "the integrand f(x)",
            .example = "-f 'exp(-x^2)' 8 0 1 1e-6",
        },
    .steps_prompt = {"Введите число шагов:", true},
    .lower_limit_prompt = {"Введите нижний предел:", true},
    .upper_limit_prompt = {"Введите верхний предел:", true},
    .accuracy_prompt = {"Введите точность вычисления:", true},
    .result_label = "Искомый определенный интеграл равен = ",
    .accuracy_not_reached = "Заданная точность не достигнута",
};

}  // namespace integral
