#include "chordroot_dialogue.h"
#include "chordroot_texts.h"
#include "recorded_program.h"

namespace {

constexpr rt::ProgramInfo info{chordroot::texts.name, chordroot::texts.help, chordroot::texts.help_english,
                               chordroot::texts.example};

}  // namespace

int main(int argc, char** argv) { return report::run_program(argc, argv, info, chordroot::dialogue); }
