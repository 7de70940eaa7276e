#pragma once
// What the signals do to a run. Ctrl-C (SIGINT, typed or sent): the text written so far stays,
// then "^C" and a line end, the terminal restored, exit code 255. SIGTERM, SIGHUP, SIGQUIT and
// SIGABRT: the terminal restored, then the usual death by that signal (a SIGHUP ignored from the
// start, as under nohup, stays ignored). SIGPIPE is ignored, so a closed output shows as a failed
// write (output_buffer.h).

namespace rt {

constexpr int interrupted_exit_code = 255;

void install_signal_handlers();

}  // namespace rt
