/*
 * Hands linsolve's texts and dialogue to the program entry and returns its exit code.
 */
#include "entry/run_program.h"
#include "linsolve/linsolve_dialogue.h"

int main(int argc, char** argv) {
  return entry::run_program(argc, argv, linsolve::linsolve_texts.program, expression::no_function, linsolve::linsolve_dialogue);
}
