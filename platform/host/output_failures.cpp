#include "platform/host/output_failures.h"

#include <cstdio>
#include <cstring>

#include "platform/host/one_line.h"

void OutputFailures::Report(const std::string& file, int error) { Report(file, ErrorText(error)); }

void OutputFailures::Report(const std::string& file, const std::string& reason) {
  Say("cannot write '%s': %s", OneLine(file).c_str(), reason.c_str());
  any_ = true;
}

std::string ErrorText(int error) { return error ? std::strerror(error) : "unknown error"; }
