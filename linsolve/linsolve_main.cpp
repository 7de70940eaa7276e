#include "linsolve_dialogue.h"
#include "program.h"

namespace {

constexpr rt::ProgramInfo info{
    "linsolve",
    "linsolve — решение системы линейных уравнений A·x = B (порядок до 1000) методом простой итерации.\n"
    "Итерация заведомо сходится, если в каждой строке модуль диагонального элемента больше суммы модулей остальных.\n"
    "Программа спрашивает порядок n, элементы A по строкам, элементы B и точность; числа можно\n"
    "набрать или подать на вход, например: printf '2\\n4 1\\n2 5\\n9 12\\n0.01\\n' | linsolve\n"
    "Код завершения: 0 — решение найдено; 1 — заданная точность не достигнута;\n"
    "106 — неверно набранное число; 200 — нуль на диагонали; 205 — итерация расходится.\n",
    "linsolve — a system of linear equations A·x = B (order up to 1000) by simple iteration.\n"
    "The iteration surely converges when in every row the diagonal element exceeds the others in modulus summed.\n"
    "The program asks for the order n, the elements of A by rows, the elements of B and the accuracy;\n"
    "the numbers can be typed or piped in, for example: printf '2\\n4 1\\n2 5\\n9 12\\n0.01\\n' | linsolve\n"
    "Exit codes: 0 — the solution was found; 1 — the accuracy was not reached;\n"
    "106 — a mistyped number; 200 — a zero on the diagonal; 205 — the iteration diverges.\n",
    "2 4 1 2 5 9 12 0.01"};

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, info, linsolve::linsolve_dialogue); }
