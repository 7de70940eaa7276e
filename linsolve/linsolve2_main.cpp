#include "linsolve_dialogue.h"
#include "recorded_program.h"

namespace {

constexpr rt::ProgramInfo info{linsolve::linsolve2_texts.name, linsolve::linsolve2_texts.help, linsolve::linsolve2_texts.help_english,
                               linsolve::linsolve2_texts.example};

}  // namespace

int main(int argc, char** argv) { return report::run_program(argc, argv, info, linsolve::linsolve2_dialogue); }
