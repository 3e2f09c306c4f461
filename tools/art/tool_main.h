// The command line the asset tools share: FONT_FILE OUTPUT_DIR [--preview DIR].
#pragma once

#include <string>

namespace art {

struct ToolPaths {
  std::string font;     // the installed font the lettering starts from
  std::string output;   // where the binary assets go
  std::string preview;  // where the preview pictures go; empty when none are wanted
};

// Runs `make` on the paths of the command line; a usage error gives 2 and a
// failure of `make` (an exception) its message and 1.
int RunAssetTool(int argc, char** argv, const char* name, void (*make)(const ToolPaths& paths));

}  // namespace art
