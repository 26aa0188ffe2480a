/*
 * Finds files by name regardless of letter case. FindFileNoCase tries the exact name and then
 * scans the folder, and FindPathNoCase splits a path for it. ResolvedFile stats the path, or its
 * case-blind match, to get a device and inode, and SameFile compares two of those.
 */
#include "common/file_lookup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace parvane {

namespace fs = std::filesystem;

std::string ToUpperAscii(std::string text) {
  // The cast avoids passing a negative char to toupper, which is undefined behaviour.
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  // The size test first skips both upper-case copies when the lengths already differ.
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

std::optional<std::string> FindFileNoCase(const std::string& folder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code ec;
  const fs::path exact = dir / name;
  // The error_code form returns false for a missing file instead of throwing; with no folder
  // given, the bare name is returned, not "./name".
  if (fs::is_regular_file(exact, ec)) return (folder.empty() ? fs::path(name) : exact).string();

  std::vector<std::string> matches;
  // An unreadable folder sets ec, so the loop does not run and nothing is found.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (EqualNoCase(candidate, name) && it->is_regular_file(ec)) matches.push_back(candidate);
  }
  if (matches.empty()) return std::nullopt;
  // Byte order puts upper case first: among use.dat, Use.DAT and USE.DAT, USE.DAT is chosen on
  // every system.
  std::sort(matches.begin(), matches.end());
  return (folder.empty() ? fs::path(matches.front()) : dir / matches.front()).string();
}

std::optional<std::string> FindPathNoCase(const std::string& path) {
  const fs::path p(path);
  // A path that ends in a separator has no file name and finds nothing.
  if (!p.has_filename()) return std::nullopt;
  return FindFileNoCase(p.parent_path().string(), p.filename().string());
}

std::optional<FileIdentity> ResolvedFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const std::optional<std::string> found = FindPathNoCase(path);
    if (!found || ::stat(found->c_str(), &st) != 0) return std::nullopt;
  }
  return FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = ResolvedFile(a);
  // The first identity is checked because two missing files would otherwise compare equal.
  return first && first == ResolvedFile(b);
}

}  // namespace parvane
