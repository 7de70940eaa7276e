#include "odetable.h"

namespace odetable {

namespace {

Real read_value(rt::Console& console, const char* prompt) {
  console.write_text(prompt);
  console.write_line();
  const Real value = console.read_real();
  console.skip_line();
  return value;
}

}  // namespace

int dialogue(rt::Console& console) {
  console.clear_screen();
  const Real left_bound = read_value(console, "Введите левую границу интервала интегрирования");
  const Real right_bound = read_value(console, "Введите правую границу интервала интегрирования");
  const Real initial_y = read_value(console, "Введите начальное условие");
  const Real print_step = read_value(console, "Введите шаг печати");
  const Real step = read_value(console, "Введите шаг интегрирования");
  const Table table{left_bound, right_bound, initial_y, step, steps_per_row(print_step, step)};

  console.write_text("Таблица координат точек принадлежащих функции y=y(x):");
  console.write_line();
  const TableEnd end = euler_table(table, [&console](Real x, Real y) {
    console.write_text(" X=");
    console.write_real(x, 5, 2);
    console.write_text("     Y=");
    console.write_real(y, 5, 2);
    console.write_line();
  });
  if (end == TableEnd::stalled) {
    console.write_text("Шаг интегрирования не продвигает x к правой границе");
    console.write_line();
  }

  // The key is left unread.
  while (!console.key_pressed()) {
  }
  return end == TableEnd::limit_passed ? 0 : 1;
}

}  // namespace odetable
