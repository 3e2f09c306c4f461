// The command line the asset tools share: [SOURCE] OUTPUT_DIR [--preview DIR].
#pragma once

#include <string>

namespace art {

struct ToolPaths {
  std::string source;   // the drawing the tool works from; empty for a tool that draws from code alone
  std::string output;   // where the binary assets go
  std::string preview;  // where the preview pictures go; empty when none are wanted
};

// Runs `make` on the paths of the command line; `source` names the source
// argument in the usage line, or is null for a tool that takes none. A usage
// error gives 2 and a failure of `make` (an exception) its message and 1.
int RunAssetTool(int argc, char** argv, const char* name, const char* source, void (*make)(const ToolPaths& paths));

}  // namespace art
