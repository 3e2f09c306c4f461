/*
 * Both entry points print through one helper, so their lines differ only in the ending; only
 * Report also sets the flag that Any returns, which nothing here clears again.
 */
#include "platform/host/output_failures.h"

#include <cstdio>
#include <cstring>

#include "platform/host/one_line.h"

namespace {

void SayNotWritten(const std::string& file, const std::string& reason, const char* after) {
  Say("cannot write '%s': %s%s", OneLine(file).c_str(), reason.c_str(), after);
}

}  // namespace

void OutputFailures::Report(const std::string& file, int error) { Report(file, ErrorText(error)); }

void OutputFailures::Report(const std::string& file, const std::string& reason) {
  SayNotWritten(file, reason, "");
  any_ = true;
}

void ReportCaptureFailure(const std::string& file, const std::string& reason) {
  SayNotWritten(file, reason, "; the intro goes on");
}

// An error of 0 gets a fixed text, since strerror would describe it as success.
std::string ErrorText(int error) { return error ? std::strerror(error) : "unknown error"; }
