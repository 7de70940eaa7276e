#include "integral.h"
#include "program.h"

namespace {

constexpr rt::ProgramInfo info{
    "integral",
    "integral — определенный интеграл функции 1 / (x + cos x) по формуле Симпсона.\n"
    "Число шагов удваивается, пока оценка Рунге |S(n) - S(2n)| / 15 не станет меньше точности.\n"
    "Программа спрашивает число шагов, нижний и верхний пределы и точность; числа можно\n"
    "набрать или подать на вход, например: printf '2\\n0\\n1\\n0.001\\n' | integral\n"
    "Код завершения: 0 — интеграл найден; 1 — заданная точность не достигнута;\n"
    "106 — неверно набранное число; 200 — деление на ноль; 205 — переполнение.\n"};

}  // namespace

int main(int argc, char** argv) { return rt::run_program(argc, argv, info, integral::dialogue); }
