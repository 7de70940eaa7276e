#pragma once
// Standard output, buffered: the text of a run goes out in few writes, and is flushed before
// every wait for input, before the program ends, and from a signal that ends it. One buffer for
// the process, in static storage, so that a signal handler can reach it.
//
// A buffer that fills goes out up to its last line end, the line begun staying for the next
// write: what has gone out ends at a line end except where the dialogue waits after a prompt (a
// line longer than the buffer goes out as it is). Text from beside the dialogue on the same file
// (a trace on standard error, with standard error the same file) can then go between its lines.
//
// A write that fails (a closed pipe, with SIGPIPE ignored, or a closed standard output) ends the
// program at once: the terminal is restored, the ending step below taken (text beside the
// dialogue goes out), the failure named on standard error ("integral: cannot write the output:
// No space left on device") and the exit code is `output_failure`.

#include <string_view>

namespace rt::output {

constexpr int output_failure = 74;

// Appends bytes (already in the terminal's character set).
void write(std::string_view bytes);
void flush();
// flush() when the last flush is a while ago: text written during a long computation still
// shows up, but a table of rows goes out in few writes.
void flush_if_stale();

// The words before the reason in the report of a failed write, already in the character set of
// standard error ("integral: cannot write the output: "); none until it is set.
void set_failure_words(std::string_view encoded);

// Whether what has gone out so far ends at a line end (true before anything has): where text
// beside the dialogue, on the same file, can go without breaking one of its lines.
// Async-signal-safe.
bool stands_at_line_end();

// For the ending by a signal (signals.h): what is buffered goes out (with `whole_lines`, up to
// its last line end: a line still being written, a table's row say, is left out), then `bytes`,
// then a line end unless the output stands at one, then the ending step below.
// Async-signal-safe.
void write_at_end_from_signal(std::string_view bytes, bool whole_lines);

// The last step of that ending, taken with the output at a line end: text held back beside it
// goes out. Must be async-signal-safe.
void set_ending_step(void (*step)());

}  // namespace rt::output
