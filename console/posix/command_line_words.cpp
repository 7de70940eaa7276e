/*
 * Collects the arguments after the program name, as pointers into argv.
 */
#include "console/command_line_words.h"

namespace rt {

std::vector<const char*> command_line_words(int argc, char** argv) {
  return argc > 1 ? std::vector<const char*>(argv + 1, argv + argc) : std::vector<const char*>{};
}

}  // namespace rt
