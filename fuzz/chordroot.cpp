// chordroot's dialogue on a pipe fed arbitrary bytes.

#include "dialogue_fuzzing.h"
#include "chordroot_dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::run_dialogue_on(chordroot::dialogue, data, size);
}
