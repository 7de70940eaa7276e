#pragma once
// Everything linsolve and linsolve2 write in words: their names, the --help texts, the prompts
// and the messages. The two programs differ only in their name, the order and accuracy prompts
// and the heading before the solution.

#include <string_view>

#include "console/dialogue_steps.h"
#include "console/program_info.h"

namespace linsolve {

// What is one program's own.
struct ProgramTexts {
  rt::ProgramInfo program;  // the name, the help in both languages, a sample run's numbers
  rt::Prompt order_prompt;
  rt::Prompt accuracy_prompt;
  std::string_view heading;  // the line before the solution; empty: none
};

// What both programs write.
struct Texts {
  std::string_view matrix_prompt;
  std::string_view matrix_done;
  std::string_view vector_prompt;
  std::string_view vector_done;
  std::string_view order_too_large;  // ends with max_order
  std::string_view accuracy_not_reached;
};

inline constexpr Texts texts{
    .matrix_prompt = "Введите построчно элементы матрицы A",
    .matrix_done = "Ввод матрицы A закончен, нажмите любую клавишу",
    .vector_prompt = "Введите одной строкой элементы матрицы B",
    .vector_done = "Ввод матрицы B закончен, нажмите любую клавишу",
    .order_too_large = "Размерность матрицы не должна превышать 1000",
    .accuracy_not_reached = "Заданная точность не достигнута",
};

// The helps of either program, its name in the first line and in the example.
#define LINSOLVE_HELP(name)                                                                                     \
  name " — решение системы линейных уравнений A·x = B (порядок до 1000)\n"                                      \
       "методом простой итерации. Итерация заведомо сходится, если в каждой строке\n"                           \
       "модуль диагонального элемента больше суммы модулей остальных.\n"                                       \
       "Программа спрашивает порядок n, элементы A по строкам, элементы B и точность;\n"                       \
       "числа можно набрать или подать на вход, например:\n"                                                   \
       "printf '2\\n4 1\\n2 5\\n9 12\\n0.01\\n' | " name "\n"                                                   \
       "Код завершения: 0 — решение найдено; 1 — заданная точность не достигнута;\n"                            \
       "106 — неверно набранное число; 200 — нуль на диагонали;\n"                                              \
       "205 — итерация расходится.\n"
#define LINSOLVE_HELP_ENGLISH(name)                                                                             \
  name " — a system of linear equations A·x = B (order up to 1000) by simple\n"                                 \
       "iteration. The iteration surely converges when in every row the diagonal element\n"                     \
       "exceeds the others in modulus summed.\n"                                                               \
       "The program asks for the order n, the elements of A by rows, the elements of B\n"                      \
       "and the accuracy; the numbers can be typed or piped in, for example:\n"                                \
       "printf '2\\n4 1\\n2 5\\n9 12\\n0.01\\n' | " name "\n"                                                   \
       "Exit codes: 0 — the solution was found; 1 — the accuracy was not reached;\n"                            \
       "106 — a mistyped number; 200 — a zero on the diagonal;\n"                                               \
       "205 — the iteration diverges.\n"

// A sample run's numbers, the same for both programs.
#define LINSOLVE_EXAMPLE "2 4 1 2 5 9 12 0.01"

inline constexpr ProgramTexts linsolve_texts{
    .program =
        {
            .name = "linsolve",
            .help = LINSOLVE_HELP("linsolve"),
            .help_english = LINSOLVE_HELP_ENGLISH("linsolve"),
            .example = LINSOLVE_EXAMPLE,
        },
    .order_prompt = {"Введите размерность матрицы A[n,n] : ", false},
    .accuracy_prompt = {"Введите точность вечислений : ", false},
    .heading = "Решение системы уравнений : ",
};

inline constexpr ProgramTexts linsolve2_texts{
    .program =
        {
            .name = "linsolve2",
            .help = LINSOLVE_HELP("linsolve2"),
            .help_english = LINSOLVE_HELP_ENGLISH("linsolve2"),
            .example = LINSOLVE_EXAMPLE,
        },
    .order_prompt = {"Введите размерность матрицы A[n,n]", true},
    .accuracy_prompt = {"Введите точность вечислений: ", true},
    .heading = "",
};

#undef LINSOLVE_HELP
#undef LINSOLVE_HELP_ENGLISH
#undef LINSOLVE_EXAMPLE

}  // namespace linsolve
