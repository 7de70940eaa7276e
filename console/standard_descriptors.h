#pragma once
// Standard input, output and error made sure of before anything is opened: one that is closed is
// taken by /dev/null, so that no file opened later (a trace, a picture) gets its number and
// receives the dialogue or the reports meant for it.

namespace rt {

// /dev/null is opened the other way round (standard input for writing, the outputs for reading),
// so that using the descriptor still fails as on a closed one: a closed standard output still
// ends the run with exit code 74 at the first write.
void reserve_standard_descriptors();

}  // namespace rt
