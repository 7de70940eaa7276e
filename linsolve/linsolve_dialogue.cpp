#include "linsolve_dialogue.h"

#include <cstdint>

#include "simple_iteration.h"

namespace linsolve {

const Variant linsolve_variant{
    {"Введите размерность матрицы A[n,n] : ", false},
    {"Введите точность вечислений : ", false},
    true,
};

const Variant linsolve2_variant{
    {"Введите размерность матрицы A[n,n]", true},
    {"Введите точность вечислений: ", true},
    false,
};

namespace {

void write_prompt(rt::Console& console, const Prompt& prompt) {
  console.write_text(prompt.text);
  if (prompt.ends_line) console.write_line();
}

// The order, asked again while it is beyond the storage.
std::int16_t read_order(rt::Console& console, const Prompt& prompt) {
  while (true) {
    write_prompt(console, prompt);
    const std::int16_t n = console.read_int();
    console.skip_line();
    if (n <= max_order) return n;
    console.write_text("Размерность матрицы не должна превышать 1000");
    console.write_line();
  }
}

}  // namespace

int dialogue(rt::Console& console, const Variant& variant) {
  console.clear_screen();
  const std::int16_t n = read_order(console, variant.order_prompt);

  Matrix A(n);
  console.write_text("Введите построчно элементы матрицы A");
  console.write_line();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) A(i, j) = console.read_real();
  }
  console.write_text("Ввод матрицы A закончен, нажмите любую клавишу");
  console.write_line();
  console.read_key();

  Vector B(n);
  console.write_text("Введите одной строкой элементы матрицы B");
  console.write_line();
  for (int i = 1; i <= n; ++i) B[i] = console.read_real();
  console.write_text("Ввод матрицы B закончен, нажмите любую клавишу");
  console.write_line();
  console.read_key();

  write_prompt(console, variant.accuracy_prompt);
  const rt::Real eps = console.read_real();
  console.skip_line();

  Vector x, x_prev;
  const IterationStatus status = simple_iteration(n, A, B, eps, x, x_prev);

  if (variant.writes_heading) {
    console.write_text("Решение системы уравнений : ");
    console.write_line();
  }
  for (int i = 1; i <= n; ++i) {
    console.write_real(x[i], 9, 5);
    console.write_line();
  }
  if (status == IterationStatus::stopped) {
    console.write_text("Заданная точность не достигнута");
    console.write_line();
  }
  console.read_key();
  return status == IterationStatus::converged ? 0 : 1;
}

int linsolve_dialogue(rt::Console& console) { return dialogue(console, linsolve_variant); }
int linsolve2_dialogue(rt::Console& console) { return dialogue(console, linsolve2_variant); }

}  // namespace linsolve
