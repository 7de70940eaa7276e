#pragma once
// The option that gives a program a function of the user's own, --function EXPR (also -f EXPR
// and --function=EXPR), as every program's command line takes it: its entries in the option
// table, its lines in the help of a program that takes a function, and the reports of a text
// refused, in the language of the messages. A program without a function refuses it by name.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/arguments.h"
#include "console/command_line_help.h"
#include "console/message_language.h"
#include "console/program_info.h"
#include "expression/compile.h"
#include "expression/function.h"

namespace expression {

inline constexpr rt::Option option_table[] = {
    {"--function", rt::Action::dialogue, true, true},
    {"-f", rt::Action::dialogue, true},
};

// What a program's function is, for its command line: its variables (none: the program takes no
// function), its own function written in the language, what f is, and a sample run with one.
struct FunctionInfo {
  Variables variables = {};
  std::string_view built_in = {};       // "1/(x+cos(x))"
  std::string_view role_russian = {};   // "подынтегральная функция f(x)"
  std::string_view role_english = {};   // "the integrand f(x)"
  std::string_view example = {};        // after the name: "-f 'exp(-x^2)' 8 0 1 1e-6"
};

inline constexpr FunctionInfo no_function{};

// The option's group for a program: the table always, the help's lines only where it takes a
// function. The words are made here and held as long as this lives.
class FunctionOption {
 public:
  FunctionOption(const rt::ProgramInfo& program, const FunctionInfo& function);
  FunctionOption(const FunctionOption&) = delete;
  FunctionOption& operator=(const FunctionOption&) = delete;

  const rt::OptionGroup& group() const { return group_; }

 private:
  std::string russian_lines_;
  std::string english_lines_;
  rt::OptionGroup group_;
};

// The function of the last --function among the options, compiled over the program's variables:
// the empty Function when none is given; nullopt, with the report in `report`, when the text is
// refused or the program takes no function.
std::optional<Function> given_function(std::span<const rt::GivenOption> options, const rt::ProgramInfo& program,
                                       const FunctionInfo& function, rt::Language language, std::string& report);

// What is wrong and where: "unknown name "sinx" at column 1".
std::string describe(const Error& error, rt::Language language, std::string_view program);

}  // namespace expression
