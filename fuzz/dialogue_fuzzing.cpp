#include "fuzz/dialogue_fuzzing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "console/charset.h"
#include "console/console.h"
#include "console/output_buffer.h"
#include "console/screen_output.h"
#include "console/stream_input.h"

namespace fuzzing {

namespace {

// Longer inputs add nothing but time: a 1 KB input already holds a system of order 20.
constexpr std::size_t longest_input = 1024;

// A table can be as long as its bounds ask (odetable writes a row per up to 65536 steps); a run
// that has written this many lines is ended, as a reader that closes the pipe would end it.
constexpr int most_lines = 32;

struct EnoughLines {};

class BoundedScreenOutput : public rt::ScreenOutput {
 public:
  using ScreenOutput::ScreenOutput;
  void line_end() override {
    if (++lines_ > most_lines) throw EnoughLines{};
    ScreenOutput::line_end();
  }

 private:
  int lines_ = 0;
};

bool is_decided_exit_code(int code) {
  switch (code) {
    case 0:
    case 1:
    case 106:
    case 200:
    case 205:
    case 207: return true;
    default: return false;
  }
}

// The programs write to standard output; the fuzzer's own report goes to standard error.
void silence_standard_output() {
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0 || dup2(null, STDOUT_FILENO) < 0) {
    std::perror("/dev/null");
    _exit(1);
  }
  close(null);
}

}  // namespace

int run_dialogue_on(entry::Dialogue dialogue, const std::uint8_t* data, std::size_t size) {
  if (size > longest_input) return -1;  // not kept in the corpus
  static const bool silenced = (silence_standard_output(), true);
  (void)silenced;

  // The whole input fits the pipe's buffer: written and closed before the dialogue reads it.
  int input[2];
  if (pipe(input) != 0) _exit(1);
  if (size > 0 && write(input[1], data, size) != static_cast<ssize_t>(size)) _exit(1);
  close(input[1]);

  int code = 0;
  try {
    rt::StreamInput typed(input[0]);
    BoundedScreenOutput screen(rt::OutputCharset("UTF-8"), false);
    rt::Console console(typed, screen);
    code = entry::run_dialogue(console, dialogue);
  } catch (const EnoughLines&) {
  }
  rt::output::flush();
  close(input[0]);
  if (!is_decided_exit_code(code)) {
    std::fprintf(stderr, "the dialogue ended with exit code %d\n", code);
    __builtin_trap();
  }
  return 0;
}

}  // namespace fuzzing
