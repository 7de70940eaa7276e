#include "odetable_dialogue.h"
#include "odetable_texts.h"
#include "recorded_program.h"

namespace {

constexpr rt::ProgramInfo info{odetable::texts.name, odetable::texts.help, odetable::texts.help_english,
                               odetable::texts.example};

}  // namespace

int main(int argc, char** argv) { return report::run_program(argc, argv, info, odetable::dialogue); }
