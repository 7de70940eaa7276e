/*
 * Hands the command line to the runner with linsolve2's texts and dialogue.
 */
#include "linsolve_dialogue.h"
#include "recorded_program.h"

int main(int argc, char** argv) {
  return report::run_program(argc, argv, linsolve::linsolve2_texts.program, linsolve::linsolve2_dialogue);
}
