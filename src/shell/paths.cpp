#include "shell/paths.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/file_lookup.h"

namespace parvane {

namespace fs = std::filesystem;

namespace {

// Characters allowed in a folder name, compared after upper-casing.
constexpr std::string_view kFolderNameCharacters =
    "!#$%&'( )-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~.";

bool FolderNameAllowed(std::string_view name) {
  int dots = 0;
  for (const char ch : name) {
    const char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    if (kFolderNameCharacters.find(upper) == std::string_view::npos) return false;
    if (ch == '.') ++dots;
  }
  return dots <= 1;
}

}  // namespace

std::string EnsureTrailingBackslash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string FolderOf(const std::string& path) {
  std::size_t last = path.find_last_of("/\\");
  // A colon separates only a drive letter ("C:RUN1.CFF"); elsewhere it belongs to a name
  // here ("run 12:30.vzm").
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     std::isalpha(static_cast<unsigned char>(path[0]));
  if (drive && last == std::string::npos) last = 1;
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Opening a folder for reading succeeds on this system, so ask for a regular file first.
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream file(path, std::ios::binary);
  return file.is_open();
}

bool FolderAccessible(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::directory_iterator listing(path, ec);
  return !ec;
}

bool ValidatePath(std::string& path) {
  const std::size_t first = path.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = path.find_last_not_of(' ');
  std::string candidate = path.substr(first, last - first + 1);

  // There is no current drive to resolve a relative path against: it must be absolute.
  if (candidate.front() != '/') return false;
  if (candidate.find_first_of("*?") != std::string::npos) return false;
  candidate = EnsureTrailingBackslash(std::move(candidate));
  if (candidate.find("//") != std::string::npos) return false;

  // Folder names lie between consecutive '/'; the path starts and ends with one.
  for (std::size_t start = 1; start < candidate.size();) {
    const std::size_t end = candidate.find('/', start);
    if (!FolderNameAllowed(std::string_view(candidate).substr(start, end - start))) return false;
    start = end + 1;
  }
  path = std::move(candidate);
  return true;
}

bool CreateFolders(const std::string& path, Ui& ui, std::string_view title) {
  bool created = !path.empty();
  {
    BusyPointer busy(ui);
    fs::path level;
    for (const fs::path& component : fs::path(path)) {
      if (!created) break;
      if (component.empty()) continue;  // the trailing '/'
      level /= component;
      std::error_code ec;
      if (fs::is_directory(level, ec)) continue;
      fs::create_directory(level, ec);
      // Another process may have made it meanwhile; only a folder counts as success.
      created = fs::is_directory(level, ec);
    }
  }
  if (!created) {
    ui.Show("Error while attempting to create directories on the destination drive.", title,
            MessageIcon::Warning);
  }
  return created;
}

bool FindProgramFile(const std::string& name, const std::string& folder, Ui& ui,
                     std::string_view programTitle) {
  const std::string fullName = folder + name;
  if (FindPathNoCase(fullName)) return true;
  // The calculator is optional: its absence only hides the commands that start it.
  if (ToUpperAscii(name).find("TALLIX") == std::string::npos) {
    ui.Show("Cannot find file " + fullName, programTitle, MessageIcon::Information);
  }
  return false;
}

}  // namespace parvane
