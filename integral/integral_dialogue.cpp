#include <cstdint>

#include "integral.h"

namespace integral {

using rt::Real;

int dialogue(rt::Console& console) {
  console.clear_screen();
  console.write_text("Введите число шагов:");
  console.write_line();
  const std::int16_t m = console.read_int();
  console.skip_line();
  console.write_text("Введите нижний предел:");
  console.write_line();
  const Real a = console.read_real();
  console.skip_line();
  console.write_text("Введите верхний предел:");
  console.write_line();
  const Real b = console.read_real();
  console.skip_line();
  console.write_text("Введите точность вычисления:");
  console.write_line();
  const Real eps = console.read_real();
  console.skip_line();

  const Integration result = integrate(m, a, b, eps);
  console.write_text("Искомый определенный интеграл равен = ");
  console.write_real(result.sum, 8, 5);
  console.write_line();
  if (!result.accuracy_reached) {
    console.write_text("Заданная точность не достигнута");
    console.write_line();
  }

  // The key is left unread.
  while (!console.key_pressed()) {
  }
  return result.accuracy_reached ? 0 : 1;
}

}  // namespace integral
