/*
 * Creates a uniquely named folder under the system temporary folder for one test and removes it,
 * with its contents, on destruction. The file also holds the whole-file byte read and write
 * helpers that the other support files use.
 */
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace parvane::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device seed;
  for (;;) {
    const fs::path candidate =
        fs::temp_directory_path() / ("parvane-test-" + std::to_string(seed()));
    // create_directory returns false when the name already exists, so a clash draws another number
    // rather than sharing a folder with a parallel run.
    if (fs::create_directory(candidate)) {
      path_ = candidate.string() + "/";
      return;
    }
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempFolder::MakeFile(const std::string& name, const std::string& content) const {
  const std::string path = path_ + name;
  WriteFileBytes(path, content);
  return path;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace parvane::testing
