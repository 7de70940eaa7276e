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
    "не достигнута; 106 — неверно набранное число; 205 — переполнение.\n"};

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, info, chordroot::dialogue); }
