/*
 * Runs a dialogue with its recording opened first: the entry may answer the command line by itself
 * and end the program, then the recording's files are opened, and only then does the dialogue
 * start.
 */
#include "recorded_program.h"

#include <optional>
#include <string>
#include <string_view>

#include "command_line_help.h"

namespace report {

int run_program(int argc, char** argv, const rt::ProgramInfo& info, RecordedDialogue dialogue) {
  rt::ProgramEntry entry(argc, argv, info);
  if (const std::optional<int> code = entry.answer()) return *code;

  // A failed write reported in the entry's words, language and character set.
  using Words = std::string (*)(const rt::ProgramInfo&, rt::Language, std::string_view);
  // The callbacks keep a reference to entry, which is declared before recording and so outlives
  // it; words is copied because it is gone once this lambda returns.
  const auto reported_as = [&entry](Words words) {
    return [&entry, words](const std::string& reason) { entry.report(words(entry.info(), entry.language(), reason)); };
  };
  std::string error;
  std::optional<Recording> recording = Recording::open(
      entry.arguments().options, error, {reported_as(rt::trace_failure_report), reported_as(rt::picture_failure_report)});
  if (!recording) {
    entry.report(rt::file_failure_report(info, entry.language(), error));
    return rt::usage_exit_code;
  }
  return entry.run([&](rt::Console& console) { return dialogue(console, *recording); });
}

}  // namespace report
