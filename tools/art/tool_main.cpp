/*
 * Checks the shared command line, hands its paths to the tool's own function and turns the outcome
 * into an exit code.
 */
#include "tools/art/tool_main.h"

#include <cstdio>
#include <exception>

namespace art {

int RunAssetTool(int argc, char** argv, const char* name, const char* source, void (*make)(const ToolPaths& paths)) {
  const int first = source ? 2 : 1;  // the output directory's place
  // With a source, preview needs argc 5: the flag is argv[3] and its directory argv[4].
  const bool preview = argc == first + 3 && std::string(argv[first + 1]) == "--preview";
  if (argc != first + 1 && !preview) {
    std::fprintf(stderr, "usage: %s %s%sOUTPUT_DIR [--preview PREVIEW_DIR]\n", name, source ? source : "", source ? " " : "");
    return 2;
  }
  try {
    make(ToolPaths{source ? argv[1] : "", argv[first], preview ? argv[first + 2] : ""});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name, error.what());
    return 1;
  }
  return 0;
}

}  // namespace art
