// odetable's dialogue on a pipe fed arbitrary bytes.

#include "fuzz/dialogue_fuzzing.h"
#include "odetable/odetable_dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::run_dialogue_on(odetable::dialogue, data, size);
}
