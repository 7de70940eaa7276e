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
    "207 — слишком большое отношение шага печати к шагу интегрирования.\n"};

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, info, odetable::dialogue); }
