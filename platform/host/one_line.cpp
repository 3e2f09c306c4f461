#include "platform/host/one_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string OneLine(const std::string& text) {
  std::string out;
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

std::string& Name() {
  static std::string name = "intro";
  return name;
}

}  // namespace

void SetProgramName(const char* argv0) {
  if (!argv0 || !*argv0) return;
  const char* slash = std::strrchr(argv0, '/');
  if (slash && slash[1]) Name() = slash + 1;
  else if (!slash) Name() = argv0;
}

const std::string& ProgramName() { return Name(); }

void Say(const char* format, ...) {
  std::fprintf(stderr, "%s: ", ProgramName().c_str());
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
