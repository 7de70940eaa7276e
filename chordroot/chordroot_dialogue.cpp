#include "chordroot.h"

namespace chordroot {

using rt::Real;

int dialogue(rt::Console& console) {
  console.clear_screen();
  console.write_text("Введите левую границу интервала : ");
  const Real a = console.read_real();
  console.skip_line();
  console.write_text("Введите правую границу интервала : ");
  const Real b = console.read_real();
  console.skip_line();
  console.write_text("Введите точность вычислений : ");
  const Real eps = console.read_real();
  console.skip_line();

  int exit_code = 0;
  if (interval_accepted(a, b)) {
    const ChordRoot root = chord_iteration(a, b, eps);
    console.write_text("корень уравнения =");
    console.write_real(root.c, 7, 5);
    console.write_line();
    console.write_text("значение функции при подстановке данного корня =");
    console.write_real(f(root.c), 7, 5);
    console.write_line();
    if (!root.accuracy_reached) {
      console.write_text("Заданная точность не достигнута");
      console.write_line();
      exit_code = 1;
    }
  } else {
    console.write_text("интервал введен некорректно");
    console.write_line();
  }

  console.read_key();
  return exit_code;
}

}  // namespace chordroot
