#include "linsolve_dialogue.h"
#include "recorded_program.h"

namespace {

constexpr rt::ProgramInfo info{linsolve::linsolve_texts.name, linsolve::linsolve_texts.help, linsolve::linsolve_texts.help_english,
                               linsolve::linsolve_texts.example};

}  // namespace

int main(int argc, char** argv) { return report::run_program(argc, argv, info, linsolve::linsolve_dialogue); }
