/*
 * Hands the program's texts and dialogue to the shared runner, whose result becomes the exit code.
 */
#include "chordroot/chordroot_dialogue.h"
#include "chordroot/chordroot_texts.h"
#include "entry/run_program.h"

int main(int argc, char** argv) {
  return entry::run_program(argc, argv, chordroot::texts.program, chordroot::texts.function, chordroot::dialogue);
}
