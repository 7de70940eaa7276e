#pragma once
// What a run writes beside its dialogue when its command line asks for it: the trace of every
// step (--trace FILE, "-" for standard error) and a picture of the run (--plot FILE.svg). The
// entry opens both files before the dialogue starts and hands the recording to the dialogue,
// which begins the trace once its columns are known, writes each step's row as the step
// happens, and draws the picture when its run ends; the entry finishes it after the dialogue. No Real operation is done here and the
// console is not touched, so recording can never stop or change the run.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "console/arguments.h"
#include "console/console.h"
#include "console/message_language.h"
#include "recording/output_file.h"
#include "recording/trace_log.h"

namespace recording {

class Recording {
 public:
  // How a failed write is reported, given the path and the reason (the entry words it).
  struct FailureReports {
    TraceLog::FailureReport trace;  // once; the rest of the trace is dropped
    std::function<void(const std::string& reason)> picture;
  };

  // Records nothing: the dialogue's recording without the options.
  Recording() = default;

  // The files named by --trace and --plot among the options (the last one of each counts):
  // both opened and checked (not one file twice, nor a regular file that standard output or
  // standard error writes), and only then created or emptied; the trace's numbers in the form of
  // the last --trace-format, the picture's words in `language`, the help's. nullopt when one is
  // refused, with why in `refusal`: then no file has changed.
  static std::optional<Recording> open(std::span<const rt::GivenOption> options, FileRefusal& refusal,
                                       FailureReports reports, rt::Language language = rt::Language::english);

  // Whether anything is asked for.
  bool recording() const { return tracing() || drawing(); }
  // Whether a trace is asked for: rows are made only then.
  bool tracing() const { return trace_file_ || trace_; }
  // The header row: the trace begins. Until then rows are not written.
  void begin_trace(const CsvRow& header);
  void trace(const CsvRow& row) {
    if (trace_) trace_->write(row);
  }

  // Whether a picture is asked for: its data are gathered only then.
  bool drawing() const { return picture_.has_value() && !drawn_; }
  // The language of the picture's words.
  rt::Language language() const { return language_; }
  // Writes the picture, once; a failure is reported, and the file left empty.
  void draw(const std::string& svg);

  // The run is over: what waits for the dialogue's line end goes out, a failure reported.
  void finish();

 private:
  std::optional<OutputFile> trace_file_;  // until the trace begins
  std::optional<TraceLog> trace_;

  std::optional<OutputFile> picture_;
  bool drawn_ = false;
  FailureReports reports_;
  rt::Language language_ = rt::Language::english;
};

// A method's observer that hands each step to `record_step` when the run is recorded and else
// does nothing: one test a step, with the recording's work out of the method's loop. The method
// is run the same way with and without a recording, so a runtime error stops it at the same
// place (its report names the place).
template <class Step>
class StepRecorder {
 public:
  StepRecorder(const Recording& record, std::function<void(const Step&)> record_step)
      : recording_(record.recording()), record_step_(std::move(record_step)) {}

  void operator()(const Step& step) const {
    if (recording_) record_step_(step);
  }

 private:
  bool recording_;
  std::function<void(const Step&)> record_step_;
};

// The picture of a run, drawn by draw() when the method has ended, or else when this goes out
// of scope: when a runtime error stops the method, the picture is of the steps made so far.
// `picture` builds the SVG from the dialogue's data, declared before this, and is called only
// when a picture is asked for.
class PictureAtEnd {
 public:
  PictureAtEnd(Recording& record, std::function<std::string()> picture)
      : record_(record), picture_(std::move(picture)) {}
  PictureAtEnd(const PictureAtEnd&) = delete;
  PictureAtEnd& operator=(const PictureAtEnd&) = delete;
  ~PictureAtEnd() { draw(); }

  // Once; no exception leaves it.
  void draw();

 private:
  Recording& record_;
  std::function<std::string()> picture_;
};

}  // namespace recording
