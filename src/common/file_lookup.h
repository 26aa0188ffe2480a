#pragma once
// File names are compared without regard to letter case, as the data files of the workbench
// were named on a system that ignores case: USE.DAT must be found when the folder holds
// use.dat or Use.DAT.

#include <optional>
#include <string>

namespace parvane {

/// Path of the file in `folder` whose name equals `name` ignoring case: the exact name when
/// it exists, otherwise the first match in the folder listing (sorted, so the choice does not
/// depend on the file system's order). Empty when there is none or the folder cannot be read.
std::optional<std::string> FindFileNoCase(const std::string& folder, const std::string& name);

/// Like FindFileNoCase for a whole path: its folder is taken as it stands and only the
/// file name is matched without regard to case.
std::optional<std::string> FindPathNoCase(const std::string& path);

/// Where a file lives: the device and inode it resolves to after following links.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// The file a reader of `path` opens: the path itself when it exists, otherwise the file
/// FindPathNoCase finds (so "use.dat" is USE.DAT where only that exists). Nothing when there
/// is no such file.
std::optional<FileIdentity> ResolvedFile(const std::string& path);

/// True when both paths lead a reader to the same existing file (links, "..", another
/// letter case of the name).
bool SameFile(const std::string& a, const std::string& b);

/// Upper-case copy of an ASCII text (other bytes unchanged).
std::string ToUpperAscii(std::string text);

/// True when the two texts are equal ignoring ASCII letter case.
bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace parvane
