#include "odetable_dialogue.h"
#include "odetable_texts.h"
#include "recorded_program.h"

int main(int argc, char** argv) { return report::run_program(argc, argv, odetable::texts.program, odetable::dialogue); }
