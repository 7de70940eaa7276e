#pragma once
// Standard input replaced by a given text, so that a program reads the numbers of its command
// line exactly as it reads a pipe. The text goes into a pipe when it fits there whole, otherwise
// into a temporary file already unlinked; nothing is left behind either way.

#include <string_view>

namespace rt {

// Makes `text` the whole of standard input; false (errno set) when neither way can hold it.
bool make_standard_input(std::string_view text);

}  // namespace rt
