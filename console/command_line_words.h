#pragma once
// The words of the command line after the program's name, as the program reads them: argv's own
// bytes on POSIX systems; on Windows the wide command line in UTF-8, so that a path holds any
// character whatever the code page. They live as long as the process.

#include <vector>

namespace rt {

std::vector<const char*> command_line_words(int argc, char** argv);

}  // namespace rt
