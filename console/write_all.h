#pragma once
// One write of bytes to a descriptor, whole.

#include <string_view>

namespace rt {

// Writes all of `bytes` to `fd`: again after a signal, and after a wait where the descriptor is
// non-blocking and full; false when it cannot. Async-signal-safe.
bool write_all(int fd, std::string_view bytes);

}  // namespace rt
