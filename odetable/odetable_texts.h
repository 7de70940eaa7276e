#pragma once
// Everything odetable writes in words: its name, the --help text, the prompts, the table's words
// and the messages.

#include <string_view>

#include "console/dialogue_steps.h"
#include "console/program_info.h"
#include "expression/function_option.h"

namespace odetable {

// The variables of a function given with --function, in the order the method hands them.
inline constexpr std::string_view function_variables[] = {"x", "y"};

struct Texts {
  rt::ProgramInfo program;  // the name, the help in both languages, a sample run's numbers
  expression::FunctionInfo function;  // the function the program takes, and its own written in the language
  rt::Prompt left_bound_prompt;
  rt::Prompt right_bound_prompt;
  rt::Prompt initial_y_prompt;
  rt::Prompt print_step_prompt;
  rt::Prompt step_prompt;
  std::string_view heading;
  std::string_view x_label;  // before each row's x
  std::string_view y_label;  // between x and y
  std::string_view stalled;
};

inline constexpr Texts texts{
    .program =
        {
            .name = "odetable",
            .help =
                "odetable — таблица решения задачи Коши y' = (y² + x) / (x² + y³), y(a) = y0,\n"
                "методом Эйлера.\n"
                "Программа спрашивает левую и правую границы, начальное условие, шаг печати и шаг\n"
                "интегрирования; числа можно набрать или подать на вход, например:\n"
                "printf '0\\n1\\n1\\n0.2\\n0.1\\n' | odetable\n"
                "Код завершения: 0 — таблица построена; 1 — шаг не продвигает x к правой границе;\n"
                "106 — неверно набранное число; 200 — деление на ноль; 205 — переполнение;\n"
                "207 — слишком большое отношение шага печати к шагу интегрирования.\n",
            .help_english =
                "odetable — a table of the solution of y' = (y² + x) / (x² + y³), y(a) = y0,\n"
                "by Euler's method. The program asks for the left and right bounds, the initial\n"
                "value, the print step and the step of integration; the numbers can be typed or\n"
                "piped in, for example:\n"
                "printf '0\\n1\\n1\\n0.2\\n0.1\\n' | odetable\n"
                "Exit codes: 0 — the table was written;\n"
                "1 — the step does not move x towards the right bound;\n"
                "106 — a mistyped number; 200 — division by zero; 205 — overflow;\n"
                "207 — the print step too large against the step of integration.\n",
            .example = "0 1 1 0.2 0.1",
        },
    .function =
        {
            .variables = function_variables,
            .built_in = "(y*y+x)/(x*x+y*y*y)",
            .role_russian = "правая часть f(x, y) уравнения y' = f(x, y)",
            .role_english = "the right-hand side f(x, y) of y' = f(x, y)",
            .example = "-f 'x+y' 0 1 1 0.1 0.01",
        },
    .left_bound_prompt = {"Введите левую границу интервала интегрирования", true},
    .right_bound_prompt = {"Введите правую границу интервала интегрирования", true},
    .initial_y_prompt = {"Введите начальное условие", true},
    .print_step_prompt = {"Введите шаг печати", true},
    .step_prompt = {"Введите шаг интегрирования", true},
    .heading = "Таблица координат точек принадлежащих функции y=y(x):",
    .x_label = " X=",
    .y_label = "     Y=",
    .stalled = "Шаг интегрирования не продвигает x к правой границе",
};

}  // namespace odetable
