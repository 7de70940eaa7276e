#pragma once
// One write of bytes to a descriptor, whole.

#include <cstddef>
#include <string_view>

namespace rt {

// Writes all of `bytes` to `fd`: again after a signal, and after a wait where the descriptor is
// non-blocking and full; false when it cannot, with errno. `written`, when given, is how many
// bytes went, also on a failure. Async-signal-safe.
bool write_all(int fd, std::string_view bytes, std::size_t* written = nullptr);

}  // namespace rt
