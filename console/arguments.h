#pragma once
// The command line, read into what it asks for. Before "--" a word that starts with '-' is an
// option, unless it is a negative number ('-' then a digit, '.' or '$'); every other word is a
// number for the dialogue, given to it as if typed on a line of its own. --help (-h) and
// --version stand alone; an option that joins a run may take the next word as its value (or, where
// it says so, the rest of its own word after "="), and comes anywhere before "--". Nothing here
// reads the numbers: a wrong one is the dialogue's 106.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Action { dialogue, help, version, usage_error };

// Why a command line was refused, and so how the refused word is named.
enum class Refusal { none, unknown, unexpected, missing_value };

struct Option {
  std::string_view name;    // "--help"
  Action action;            // help and version stand alone; dialogue joins a run
  bool takes_value = false;  // the next word is its value (only for a dialogue option)
  bool value_after_equals = false;  // also "--name=value" in one word (with takes_value)
};

// The options of every program that are the console's own; a part above it adds its own
// (parse_arguments).
inline constexpr Option console_options[] = {
    {"-h", Action::help},
    {"--help", Action::help},
    {"--version", Action::version},
};

struct GivenOption {
  std::string_view name;   // as in the table, also when given as "--name=value"
  std::string_view value;  // empty for an option without one
};

struct Arguments {
  Action action = Action::dialogue;
  std::vector<std::string_view> numbers;  // in the order given; none: the dialogue reads the console
  std::vector<GivenOption> options;       // the dialogue options given, in order
  Refusal refusal = Refusal::none;
  std::string_view refused;               // the word refused, for a usage error
};

// `words` are the arguments after the program name, read against console_options and `added`;
// the result refers into them.
Arguments parse_arguments(std::span<const char* const> words, std::span<const Option> added = {});

// The numbers as the dialogue's input: each on a line of its own.
std::string input_lines(const std::vector<std::string_view>& numbers);

}  // namespace rt
