/*
 * Splits text into lines, rewrites one line of a file and lists a folder's contents, all through
 * ReadFileBytes and WriteFileBytes so no byte changes apart from the edit. ReplaceLine keeps the
 * line's own line end; Listing maps relative paths to contents for before-and-after equality
 * checks.
 */
#include "support/file_edits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/temp_folder.h"

namespace parvane::testing {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    // getline stops at LF, so a CR LF line still carries its CR, dropped here; text ending in a
    // line end gives no empty last line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void ReplaceLine(const std::string& path, int number, const std::string& text) {
  std::string bytes = ReadFileBytes(path);
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      ADD_FAILURE() << path << " has fewer than " << number << " lines";
      return;
    }
    start = end + 1;
  }
  std::size_t end = bytes.find('\n', start);
  if (end == std::string::npos) end = bytes.size();
  if (end > start && bytes[end - 1] == '\r') --end;
  bytes.replace(start, end - start, text);
  WriteFileBytes(path, bytes);
}

std::map<std::string, std::string> Listing(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::error_code error;
    files[fs::relative(entry.path(), folder).generic_string()] =
        fs::is_regular_file(entry.path(), error) ? ReadFileBytes(entry.path().string()) : "(not a file)";
  }
  return files;
}

}  // namespace parvane::testing
