#pragma once
// The table of open spreadsheet windows: up to 16, each with its sheet and record; a closed
// window's index is reused by the next new one. The windows share one recent-file list,
// read from the settings when a window comes to the front and stored when it goes back.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/recent_files.h"
#include "shell/settings_store.h"
#include "spreadsheet/sheet.h"

namespace parvane {

inline constexpr int kMaxSheets = 16;

class SheetWindows {
 public:
  explicit SheetWindows(Session& session, SheetDialogs dialogs = {});

  /// "&New": a sheet in the first free index; null when 16 are open.
  Sheet* NewSheet();
  /// The open sheet of `index`, or null.
  Sheet* At(int index);
  int OpenCount() const;
  /// "&Close" of window `index`: false when it stays open (its save question was cancelled).
  /// `exiting` when the whole program is closing (the question's title says which).
  bool Close(int index, bool exiting = false);

  /// The open dialog chose `paths`: the first opens in window `index`, each other one in a
  /// new window (while there is one to make). True when every file opened.
  bool OpenFiles(int index, const std::vector<std::string>& paths);
  /// Recent-file item `item` of window `index`: opens its file, or drops the item when the
  /// file is gone.
  bool OpenRecent(int index, int item);

  RecentFileList& Recent() { return recent_; }
  /// Window `index` comes to the front: its sheet is activated and the list read, after the
  /// list of the window that was in front is stored (so a file that window opened stays listed).
  void Activate(int index, SettingsStore& settings);
  /// The window in front goes back or closes: the list is stored.
  void Deactivate(SettingsStore& settings);

 private:
  Session& session_;
  SheetDialogs dialogs_;
  RecentFileList recent_;
  bool recentRead_ = false;  ///< recent_ holds the stored list and what was opened since
  std::array<std::unique_ptr<Sheet>, kMaxSheets> sheets_;
};

}  // namespace parvane
