#include "odetable.h"
#include "program.h"

namespace {

constexpr rt::ProgramInfo info{
    "odetable",
    "odetable — таблица решения задачи Коши y' = (y² + x) / (x² + y³), y(a) = y0, методом Эйлера.\n"
    "Программа спрашивает левую и правую границы, начальное условие, шаг печати и шаг\n"
    "интегрирования; числа можно набрать или подать на вход, например:\n"
    "printf '0\\n1\\n1\\n0.2\\n0.1\\n' | odetable\n"
    "Код завершения: 0 — таблица построена; 1 — шаг не продвигает x к правой границе;\n"
    "106 — неверно набранное число; 200 — деление на ноль; 205 — переполнение;\n"
    "207 — слишком большое отношение шага печати к шагу интегрирования.\n",
    "odetable — a table of the solution of y' = (y² + x) / (x² + y³), y(a) = y0, by Euler's method.\n"
    "The program asks for the left and right bounds, the initial value, the print step and the\n"
    "step of integration; the numbers can be typed or piped in, for example:\n"
    "printf '0\\n1\\n1\\n0.2\\n0.1\\n' | odetable\n"
    "Exit codes: 0 — the table was written; 1 — the step does not move x towards the right bound;\n"
    "106 — a mistyped number; 200 — division by zero; 205 — overflow;\n"
    "207 — the print step too large against the step of integration.\n",
    "0 1 1 0.2 0.1"};

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, info, odetable::dialogue); }
