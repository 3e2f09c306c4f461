// The patcher as its tests and its benchmark start it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

// What would change what the patcher shows or finds: the colours, the free
// space of the hooks' build.
inline const std::vector<std::string> kPatcherChangingSettings = {"NO_COLOR", "DOS_FREE_SPACE"};

// Options for RunPiped: the patcher in `folder`, `key` on its standard input
// and its standard output on a pipe, without those settings.
inline ChildOptions PatcherOptions(const std::filesystem::path& folder, const std::string& key) {
  return {.unset = kPatcherChangingSettings, .input = key, .output = "-", .directory = folder.string()};
}
