#include "integral_dialogue.h"
#include "integral_texts.h"
#include "recorded_program.h"

namespace {

constexpr rt::ProgramInfo info{integral::texts.name, integral::texts.help, integral::texts.help_english,
                               integral::texts.example};

}  // namespace

int main(int argc, char** argv) { return report::run_program(argc, argv, info, integral::dialogue); }
