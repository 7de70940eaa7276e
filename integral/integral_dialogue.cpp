#include <cstdint>

#include "integral.h"

namespace integral {

using rt::Real;

namespace {

// The Real nearest to 1/15: the estimate is a multiplication, which rounds unlike a division.
constexpr Real one_fifteenth = Real::ratio(1, 15);

// 2n still a signed 16-bit number.
constexpr bool can_double(std::int16_t n) { return n >= -16384 && n <= 16383; }

}  // namespace

Integration integrate(std::int16_t m, Real a, Real b, Real eps) {
  std::int16_t n = m;
  if (!can_double(n)) return {simpson_sum(a, b, n), n, false};
  bool reached = false;
  while (true) {
    const Real s1 = simpson_sum(a, b, n);
    const Real s2 = simpson_sum(a, b, static_cast<std::int16_t>(2 * n));
    n = static_cast<std::int16_t>(2 * n);
    if (abs(s1 - s2) * one_fifteenth < eps) {
      reached = true;
      break;
    }
    if (!can_double(n)) break;
  }
  n = static_cast<std::int16_t>(n / 2);
  // The sum for n afresh: the last comparison's coarser sum, not its finer one.
  return {simpson_sum(a, b, n), n, reached};
}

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
