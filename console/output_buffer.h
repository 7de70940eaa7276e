#pragma once
// Standard output, buffered: the text of a run goes out in few writes, and is flushed before
// every wait for input, before the program ends and, when that is safe, from a Ctrl-C.
// One buffer for the process, in static storage, so that a signal handler can reach it.
//
// A write that fails (a closed pipe, with SIGPIPE ignored, or a closed standard output) ends the
// program at once: the terminal is restored, the failure is named on standard error ("integral:
// cannot write the output: No space left on device") and the exit code is `output_failure`.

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

// For a signal handler: writes what is buffered unless a flush is under way, then `bytes`.
// Async-signal-safe.
void write_from_signal(std::string_view bytes);

}  // namespace rt::output
