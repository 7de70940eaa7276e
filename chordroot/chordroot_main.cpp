#include "chordroot_dialogue.h"
#include "chordroot_texts.h"
#include "recorded_program.h"

int main(int argc, char** argv) { return report::run_program(argc, argv, chordroot::texts.program, chordroot::dialogue); }
