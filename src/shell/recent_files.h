#pragma once
// The recent-file list of one window: the menu items under the File menu's separator,
// most recent first. The Simulation window lists model files, each spreadsheet window
// data files; the list is read from the settings store when the window is activated and
// written back when it is deactivated or closed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/settings_store.h"

namespace parvane {

/// Index of the last item of the Simulation window's list (4 items).
inline constexpr int kRecentModelsLast = 3;
/// Index of the last item of a spreadsheet window's list (9 items).
inline constexpr int kRecentDataLast = 8;

class RecentFileList {
 public:
  /// Whether a listed file can still be opened.
  using FileCheck = std::function<bool(const std::string& path)>;

  /// An empty list of items 0 .. `last`; `fileExists` defaults to FileExists.
  explicit RecentFileList(int last, FileCheck fileExists = {});

  /// Index of the last item.
  int Last() const { return last_; }
  /// Caption of item `index` (the file's path); empty for an unused item.
  const std::string& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  /// An item is shown only when it names a file.
  bool ItemVisible(int index) const { return !Item(index).empty(); }
  /// The separator above the items is shown when the first item is.
  bool SeparatorVisible() const { return ItemVisible(0); }

  /// Adds the values of keys "File0" .. "File<Last>" of `section`, keeping their order.
  void LoadRecentFiles(const SettingsStore& settings, const std::string& section);

  /// Puts `path` first, moving the others down (the last drops out), then cleans the
  /// list. A path already listed (letter case ignored) changes nothing.
  void AddRecentFile(const std::string& path);

  /// Removes the items whose file can no longer be opened; those below move up.
  void CleanRecentFiles();

  /// Cleans the list and stores every item k under key "File<k>" of `section`; the keys
  /// of unused items are emptied.
  void SaveRecentFiles(SettingsStore& settings, const std::string& section);

  /// The file to open when item `index` is clicked; when it no longer exists the list is
  /// cleaned and there is nothing to open.
  std::optional<std::string> FileToOpen(int index);

 private:
  int last_;
  FileCheck fileExists_;
  std::vector<std::string> items_;
};

}  // namespace parvane
