// DOS names ignore case: on DOS, and in a DOS emulator's mounted folder,
// base.dat is BASE.DAT, and files copied from a FAT disk often arrive in
// lower case. The host's names do not, so a name is looked up here: the name
// itself when it is there, else the only name in its folder that differs from
// it in the case of its letters alone. Only the last part of a path is looked
// up this way.
#pragma once
#include <string>

struct HostName {
  enum Found { Itself, OtherCase, None, Several };
  Found found;
  std::string path;  // the name to give the host: the one found, or the name itself
};

HostName LookUpName(const char* name);

// The folder part of a name: what comes before its last "/", "." when none.
std::string FolderOf(const std::string& name);
