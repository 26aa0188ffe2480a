#pragma once
// Several files saved as one unit: a result's pages, a matrix with its heading files, the
// parts of a wide worksheet. Each file is written to a temporary file beside its target
// (SafeFileWriter) and synced; only when every one is on disk are they renamed over their
// targets. A failure before that leaves every target as it was and removes the temporaries.

#include <memory>
#include <string>
#include <vector>

#include "common/text_file.h"

namespace parvane {

/// The files of one save. Invariant: no target is replaced before every file of the set
/// has been written and synced.
class FileSetWriter {
 public:
  FileSetWriter() = default;
  FileSetWriter(const FileSetWriter&) = delete;
  FileSetWriter& operator=(const FileSetWriter&) = delete;

  /// A new file of the set, to fill before Commit. Throws FileError when its temporary
  /// file cannot be made (see SafeFileWriter) or another file of the set has its name (in
  /// any letter case).
  SafeFileWriter& Add(const std::string& path);

  /// Writes and syncs every file, then renames each over its target and syncs the folders.
  /// Throws FileError; a failure while writing leaves every target as it was.
  void Commit();

  /// The targets, in the order they were added.
  std::vector<std::string> Paths() const;

 private:
  std::vector<std::unique_ptr<SafeFileWriter>> files_;
};

}  // namespace parvane
