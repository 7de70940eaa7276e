// chordroot's dialogue on a pipe fed arbitrary bytes.

#include "chordroot/chordroot_dialogue.h"
#include "fuzz/dialogue_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::run_dialogue_on(chordroot::dialogue, data, size);
}
