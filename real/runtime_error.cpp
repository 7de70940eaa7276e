#include "real/runtime_error.h"

// The start of the executable image, provided by the linker; the image is loaded anywhere (a PIE,
// a relocated Windows image), so the location is given as an offset from it: addr2line -e
// PROGRAM 0xHHHHLLLL finds the line (on Windows, add the image base that objdump -p shows).
#if defined(_WIN32)
extern "C" const char __ImageBase;
#define IMAGE_START __ImageBase
#else
extern "C" const char __executable_start;
#define IMAGE_START __executable_start
#endif

namespace real {

[[noreturn]] __attribute__((noinline)) void runtime_error(int code) {
  const auto return_address = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  const auto start = reinterpret_cast<std::uintptr_t>(&IMAGE_START);
  throw RuntimeError{code, static_cast<std::uint32_t>(return_address - start)};
}

}  // namespace real
