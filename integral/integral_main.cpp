#include "integral_dialogue.h"
#include "integral_texts.h"
#include "recorded_program.h"

int main(int argc, char** argv) { return report::run_program(argc, argv, integral::texts.program, integral::dialogue); }
