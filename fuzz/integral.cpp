// integral's dialogue on a pipe fed arbitrary bytes.

#include "fuzz/dialogue_fuzzing.h"
#include "integral/integral_dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::run_dialogue_on(integral::dialogue, data, size);
}
