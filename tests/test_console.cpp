// The console over its two sides: what is written goes out before every wait for the user and
// not more often, whatever side is waited on; a stream's line ends are folded, also across reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/charset.h"
#include "console/console.h"
#include "console/screen_output.h"
#include "console/stream_input.h"
#include "real/runtime_error.h"

namespace {

// Both sides write what happens to them in one log.
struct Log {
  std::string events;
};

// Typed lines that arrive one per wait.
class LoggedInput : public rt::ConsoleInput {
 public:
  LoggedInput(Log& log, std::vector<std::string> lines) : log_(log), lines_(std::move(lines)) {}

  int held_char() override { return taken_ < held_.size() ? static_cast<unsigned char>(held_[taken_]) : -1; }
  void take_char() override { ++taken_; }
  bool read_more() override {
    log_.events += "[wait]";
    if (next_ == lines_.size()) return false;
    held_ = lines_[next_++];
    taken_ = 0;
    return true;
  }
  int read_key() override {
    log_.events += "[key]";
    return 'k';
  }
  bool key_pressed() override {
    log_.events += "[poll]";
    return true;
  }

 private:
  Log& log_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::string held_;
  std::size_t taken_ = 0;
};

class LoggedOutput : public rt::ConsoleOutput {
 public:
  explicit LoggedOutput(Log& log) : log_(log) {}
  void clear_screen() override { log_.events += "[clear]"; }
  void text(std::string_view utf8) override { log_.events += utf8; }
  void line_end() override { log_.events += "|"; }
  void flush() override { log_.events += "[flush]"; }

 private:
  Log& log_;
};

struct WaitCase {
  const char* what;
  std::vector<std::string> lines;
  void (*dialogue)(rt::Console&);
  std::string events;
};

TEST(Console, FlushesOnceBeforeEveryWaitAndOnlyThen) {
  const std::vector<WaitCase> cases = {
      {"two numbers on one line: one wait",
       {"12 34\n"},
       [](rt::Console& c) {
         c.write_text("N: ");
         c.read_int();
         c.write_text("M: ");
         c.read_int();
       },
       "N: [flush][wait]M: "},
      {"a number across two lines, then the end of input",
       {"\n", " 7\n"},
       [](rt::Console& c) {
         c.write_text("N: ");
         c.read_int();
         c.skip_line();
         c.write_line();
         c.skip_line();
       },
       "N: [flush][wait][flush][wait]|[flush][wait]"},
      {"key waits and key polls",
       {},
       [](rt::Console& c) {
         c.clear_screen();
         c.write_text("press");
         c.read_key();
         c.key_pressed();
       },
       "[clear]press[flush][key][flush][poll]"},
  };
  for (const auto& c : cases) {
    Log log;
    LoggedInput input(log, c.lines);
    LoggedOutput output(log);
    rt::Console console(input, output);
    c.dialogue(console);
    EXPECT_EQ(log.events, c.events) << c.what;
  }
}

TEST(StreamInput, FoldsCrLfAndALoneCrIntoOneLineEndAlsoAcrossReads) {
  // "5\r" arrives first: whether a LF follows is known only from the next read.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "5\r", 2), 2);
  std::thread rest([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string text = "\n6\n7\r8\r";
    if (write(pipe_ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    close(pipe_ends[1]);
  });
  rt::StreamInput input(pipe_ends[0]);
  rt::ScreenOutput screen(rt::OutputCharset("UTF-8"), false);
  rt::Console console(input, screen);
  EXPECT_EQ(console.read_int(), 5);
  console.skip_line();  // "5" and its CR LF: one line end
  console.skip_line();  // "6"
  EXPECT_EQ(console.read_int(), 7);
  console.skip_line();  // a lone CR
  EXPECT_EQ(console.read_int(), 8);
  console.skip_line();  // a lone CR at the very end
  EXPECT_THROW(console.read_int(), real::RuntimeError);
  rest.join();
  close(pipe_ends[0]);
}

}  // namespace
