/*
 * Hands the command line to the shared runner with integral's texts and dialogue.
 */
#include "entry/run_program.h"
#include "integral/integral_dialogue.h"
#include "integral/integral_texts.h"

int main(int argc, char** argv) {
  return entry::run_program(argc, argv, integral::texts.program, integral::texts.function, integral::dialogue);
}
