#pragma once
// The typed side of a console: the characters of the typed input, and the keys. A plain stream
// gives its bytes (its line ends folded to '\n'); a terminal gives the lines its user edits, and
// its keys one by one. The console (console.h) reads through it and flushes the written side
// before it calls anything here that may wait.

namespace rt {

class ConsoleInput {
 public:
  virtual ~ConsoleInput() = default;

  // The next typed character held, not taken: a line end is '\n'; -1 when none is held.
  virtual int held_char() = 0;
  // Takes the character held_char gave.
  virtual void take_char() = 0;
  // Waits for more typed characters (on a terminal: a whole edited line); false at the end of
  // the input.
  virtual bool read_more() = 0;

  // Waits for a key and consumes it, no echo; a key without a character gives 0, and its scan
  // code comes with the next read_key.
  virtual int read_key() = 0;
  // True when a key waits; consumes nothing.
  virtual bool key_pressed() = 0;
};

}  // namespace rt
