/*
 * Hands odetable's texts, function description and dialogue to the program entry, returning its
 * exit code.
 */
#include "entry/run_program.h"
#include "odetable/odetable_dialogue.h"
#include "odetable/odetable_texts.h"

int main(int argc, char** argv) {
  return entry::run_program(argc, argv, odetable::texts.program, odetable::texts.function, odetable::dialogue);
}
