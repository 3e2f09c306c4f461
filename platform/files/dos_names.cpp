/*
 * Tries a name as given and scans its folder only when that fails, comparing entries without
 * regard to the case of a to z.
 */
#include "platform/files/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// DOS upper-cases the letters a to z only; other bytes must match exactly.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameButForCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (UpperCase(*a) != UpperCase(*b)) return false;
  // Both strings must end together, so a mere prefix does not match.
  return *a == *b;
}

}  // namespace

std::string FolderOf(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at the very start is kept: "/a" gives "/", while "x/y/a" gives "x/y".
  return name.substr(0, slash == 0 ? 1 : slash);
}

HostName LookUpName(const char* name) {
  struct stat info;
  // lstat looks at a symbolic link itself, so a dangling one still counts as found.
  if (lstat(name, &info) == 0) return {HostName::Itself, name};
  const char* slash = std::strrchr(name, '/');
  const std::string prefix = slash ? std::string(name, slash + 1 - name) : "";
  const char* last = slash ? slash + 1 : name;
  DIR* listing = opendir(FolderOf(name).c_str());
  if (!listing) return {HostName::None, name};
  HostName result = {HostName::None, name};
  while (const dirent* entry = readdir(listing)) {
    if (!SameButForCase(entry->d_name, last)) continue;
    if (result.found == HostName::OtherCase) {
      result = {HostName::Several, name};
      break;
    }
    result = {HostName::OtherCase, prefix + entry->d_name};
  }
  closedir(listing);
  return result;
}
