#include "real/runtime_error.h"

// Start of the executable image, provided by the linker; a PIE is loaded anywhere, so the
// location is given as an offset from it (addr2line -e PROGRAM 0xHHHHLLLL finds the line).
extern "C" const char __executable_start;

namespace real {

[[noreturn]] __attribute__((noinline)) void runtime_error(int code) {
  const auto return_address = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  const auto start = reinterpret_cast<std::uintptr_t>(&__executable_start);
  throw RuntimeError{code, static_cast<std::uint32_t>(return_address - start)};
}

}  // namespace real
