/*
 * Takes a program from its command line to its exit code through a chain of checks, each ending
 * the run early with a report through `entry`. The recording opens last, once the options and the
 * function are accepted, then moves into the dialogue's run.
 */
#include "entry/run_program.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/program_entry.h"
#include "recording/recording_options.h"

namespace entry {

int run_dialogue(rt::Console& console, Dialogue dialogue, recording::Recording record,
                 const expression::Function& function) {
  // A runtime error comes back from here as a code, so finish() below runs after a failed dialogue
  // too, and the code is settled before it.
  const int code = rt::run_reporting_errors(console, [&] { return dialogue(console, record, function); });
  record.finish();
  return code;
}

int run_program(int argc, char** argv, const rt::ProgramInfo& info, const expression::FunctionInfo& function,
                Dialogue dialogue) {
  const expression::FunctionOption function_option(info, function);
  const rt::OptionGroup added[] = {recording::options, function_option.group()};
  rt::ProgramEntry entry(argc, argv, info, added);
  if (const std::optional<int> code = entry.answer()) return *code;
  if (const auto format = recording::unknown_trace_format(entry.arguments().options)) {
    entry.report(rt::usage_report(info, entry.language(), rt::Refusal::unknown, *format, entry.added_words()));
    return rt::usage_exit_code;
  }

  // Before the files: a refused function leaves them as they were.
  std::string error;
  // Empty means refused, with the reason in `error`; without --function there is still a value,
  // one holding no function.
  std::optional<expression::Function> given =
      expression::given_function(entry.arguments().options, info, function, entry.language(), error);
  if (!given) {
    entry.report(error);
    return rt::usage_exit_code;
  }

  // A failed write reported in the entry's words, language and character set.
  const auto trace_failure = [&entry](const std::string& reason, std::int64_t rows) {
    entry.report(recording::trace_failure_report(entry.info(), entry.language(), reason, rows));
  };
  // Both callbacks hold `entry` by reference: it is declared before `record`, so it outlives the
  // recording they are given to.
  const auto picture_failure = [&entry](const std::string& reason) {
    entry.report(recording::picture_failure_report(entry.info(), entry.language(), reason));
  };
  recording::FileRefusal refusal;
  std::optional<recording::Recording> record =
      recording::Recording::open(entry.arguments().options, refusal, {trace_failure, picture_failure}, entry.language());
  if (!record) {
    entry.report(recording::file_refusal_report(info, entry.language(), refusal));
    return rt::usage_exit_code;
  }
  // Good for one call only, as the recording is moved out; `given` stays here and is lent by
  // reference.
  return entry.run([&](rt::Console& console) { return run_dialogue(console, dialogue, std::move(*record), *given); });
}

}  // namespace entry
