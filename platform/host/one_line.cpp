/*
 * Formats the program's messages on standard error and escapes text for them. Say and ShowProgress
 * both print through Write and share gProgressShown, which tells the next call whether an
 * unfinished line must be wiped first.
 */
#include "platform/host/one_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string OneLine(const std::string& text) {
  std::string out;
  // Unsigned, so that bytes from 80h up pass unchanged and UTF-8 names stay readable.
  for (unsigned char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else out += static_cast<char>(c);
  }
  return out;
}

namespace {

// A local static, so the name exists whenever it is first asked for.
std::string& Name() {
  static std::string name = "intro";
  return name;
}

}  // namespace

void SetProgramName(const char* argv0) {
  if (!argv0 || !*argv0) return;
  const char* slash = std::strrchr(argv0, '/');
  // "/usr/bin/demo" gives "demo"; a path that ends in a slash leaves the name as it was.
  if (slash && slash[1]) Name() = slash + 1;
  else if (!slash) Name() = argv0;
}

const std::string& ProgramName() { return Name(); }

namespace {

bool gProgressShown = false;

void Write(const char* format, va_list arguments, const char* end) {
  if (gProgressShown) std::fputs("\r\033[K", stderr);  // to the line's start, the rest of it cleared
  std::fprintf(stderr, "%s: ", ProgramName().c_str());
  std::vfprintf(stderr, format, arguments);
  std::fputs(end, stderr);
  std::fflush(stderr);
}

}  // namespace

void Say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Write(format, arguments, "\n");
  va_end(arguments);
  gProgressShown = false;
}

void ShowProgress(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Write(format, arguments, "");
  va_end(arguments);
  gProgressShown = true;
}
