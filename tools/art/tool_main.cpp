#include "tool_main.h"

#include <cstdio>
#include <exception>

namespace art {

int RunAssetTool(int argc, char** argv, const char* name, void (*make)(const ToolPaths& paths)) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
    std::fprintf(stderr, "usage: %s FONT_FILE OUTPUT_DIR [--preview PREVIEW_DIR]\n", name);
    return 2;
  }
  try {
    make(ToolPaths{argv[1], argv[2], argc == 5 ? argv[4] : ""});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name, error.what());
    return 1;
  }
  return 0;
}

}  // namespace art
