#pragma once
// A program's whole dialogue fed arbitrary bytes on a pipe, as `program < file` would run it: it
// must end by itself with 0, 1 or the code of a runtime error (106, 200, 205, 207).

#include <cstddef>
#include <cstdint>

#include "entry/run_program.h"

namespace fuzzing {

// For LLVMFuzzerTestOneInput: runs the dialogue on the bytes; traps on any other end.
int run_dialogue_on(entry::Dialogue dialogue, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
