// The one rule for an output of a run that cannot be written (the trace, a
// recording, a dump): one line on standard error that names the file and
// the error, and the run then ends with exit code 1 once every other output
// that still works has been finalised. The failed file is left as it is.
#pragma once
#include <string>

class OutputFailures {
 public:
  // error: the errno value of the failed call.
  void Report(const std::string& file, int error);
  void Report(const std::string& file, const std::string& reason);
  bool Any() const { return any_; }

 private:
  bool any_ = false;
};

// A capture asked for by a window key is not an output of the run: when it
// cannot be written it gets the same line, and the run goes on to end with
// the program's own exit code.
void ReportCaptureFailure(const std::string& file, const std::string& reason);

// The text of an error for a file, as the failure line gives it.
std::string ErrorText(int error);
