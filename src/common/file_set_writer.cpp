#include "common/file_set_writer.h"

#include <set>

#include "common/file_lookup.h"

namespace parvane {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

SafeFileWriter& FileSetWriter::Add(const std::string& path) {
  // Two files of one save under one name (in any letter case, as the readers look names up)
  // would leave only the last.
  for (const auto& file : files_)
    if (EqualNoCase(file->Path(), path))
      throw FileError("Two files of this save would be named " + path + "; nothing is written.");
  files_.push_back(std::make_unique<SafeFileWriter>(path));
  return *files_.back();
}

void FileSetWriter::Commit() {
  for (const auto& file : files_) file->Write();
  std::set<std::string> folders;
  for (const auto& file : files_) {
    file->Publish(false);
    folders.insert(FolderOf(file->Path()));
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

std::vector<std::string> FileSetWriter::Paths() const {
  std::vector<std::string> paths;
  for (const auto& file : files_) paths.push_back(file->Path());
  return paths;
}

}  // namespace parvane
