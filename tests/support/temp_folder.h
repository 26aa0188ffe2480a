#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes. Paths it hands out end folders with '/'.

#include <string>

namespace parvane::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// The folder, ending with '/'.
  const std::string& Path() const { return path_; }
  /// `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + name; }
  /// Writes a small file `name` in the folder and returns its path.
  std::string MakeFile(const std::string& name, const std::string& content = "x") const;

 private:
  std::string path_;
};

/// Whole content of a file as bytes ("" when missing).
std::string ReadFileBytes(const std::string& path);
/// Replaces a file's content.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace parvane::testing
