// A program for the console tests: runs the console operations its script names, through the
// same entry as the real programs. `console_probe script:STEPS` runs STEPS (the entry then sees
// no argument); any other command line goes to the entry as it is (--help, --version, a bad
// argument). STEPS is a list separated by ';':
//   clear | text=T | line | int | real | skip | key | pressed | wait | rows=N | spin | error=N | exit=N
// int, real and key write what they got on a line of their own ("int=5", "key=0,72").

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "entry/run_program.h"
#include "real/runtime_error.h"

namespace {

std::string_view script;

int run_script(rt::Console& console, recording::Recording&, const expression::Function&) {
  std::string_view rest = script;
  while (!rest.empty()) {
    const auto end = rest.find(';');
    const std::string_view step = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const auto equals = step.find('=');
    const std::string_view name = step.substr(0, equals);
    const std::string argument(equals == std::string_view::npos ? std::string_view() : step.substr(equals + 1));

    if (name == "clear") {
      console.clear_screen();
    } else if (name == "text") {
      console.write_text(argument);
    } else if (name == "line") {
      console.write_line();
    } else if (name == "int") {
      const std::int16_t value = console.read_int();
      console.write_text("int=" + std::to_string(value));
      console.write_line();
    } else if (name == "real") {
      const real::Real value = console.read_real();
      console.write_text("real=");
      console.write_real(value, 0, 6);
      console.write_line();
    } else if (name == "skip") {
      console.skip_line();
    } else if (name == "key") {
      std::string text = "key=" + std::to_string(console.read_key());
      if (text == "key=0") text += "," + std::to_string(console.read_key());
      console.write_text(text);
      console.write_line();
    } else if (name == "pressed") {
      console.write_text(console.key_pressed() ? "pressed=1" : "pressed=0");
      console.write_line();
    } else if (name == "wait") {
      while (!console.key_pressed()) {
      }
    } else if (name == "rows") {
      for (int row = 1; row <= std::atoi(argument.c_str()); ++row) {
        console.write_text("row " + std::to_string(row));
        console.write_line();
      }
    } else if (name == "spin") {
      volatile std::uint64_t count = 0;
      while (true) count = count + 1;
    } else if (name == "error") {
      real::runtime_error(std::atoi(argument.c_str()));
    } else if (name == "exit") {
      return std::atoi(argument.c_str());
    }
  }
  return 0;
}

constexpr rt::ProgramInfo info{"console_probe", "console_probe — проба консоли для тестов.\n"};

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view prefix = "script:";
  if (argc == 2 && std::string_view(argv[1]).starts_with(prefix)) {
    script = std::string_view(argv[1]).substr(prefix.size());
    argc = 1;
  }
  return entry::run_program(argc, argv, info, expression::no_function, run_script);
}
