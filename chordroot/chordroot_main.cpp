#include "chordroot.h"
#include "program.h"

namespace {

constexpr rt::ProgramInfo info{
    "chordroot",
    "chordroot — корень уравнения x^3 - 7.1x + 6.25 = 0 на интервале методом хорд.\n"
    "Программа спрашивает левую и правую границы интервала и точность; на концах интервала\n"
    "функция должна иметь разные знаки. Числа можно набрать или подать на вход, например:\n"
    "printf '1\\n1.5\\n0.0001\\n' | chordroot\n"
    "Код завершения: 0 — корень найден или интервал введен некорректно; 1 — заданная точность\n"
    "не достигнута; 106 — неверно набранное число; 205 — переполнение.\n",
    "chordroot — a root of x^3 - 7.1x + 6.25 = 0 on an interval by the method of chords.\n"
    "The program asks for the left and right bounds of the interval and the accuracy; the function\n"
    "must have opposite signs at the bounds. The numbers can be typed or piped in, for example:\n"
    "printf '1\\n1.5\\n0.0001\\n' | chordroot\n"
    "Exit codes: 0 — a root was found, or the interval was wrong; 1 — the accuracy was not\n"
    "reached; 106 — a mistyped number; 205 — overflow.\n",
    "1 1.5 0.0001"};

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, info, chordroot::dialogue); }
