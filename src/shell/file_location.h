#pragma once
// The logic of the FileLocation dialog ("Select File Locations"): the data and scratch
// folders, checked and stored before the indirect tax and aggregation windows open. The
// view shows the two text boxes and calls these on its events.

#include <functional>
#include <string>

#include "common/ui.h"
#include "shell/settings_store.h"
#include "shell/workspace.h"

namespace parvane {

inline constexpr char kFileLocationCaption[] = "Select File Locations";
inline constexpr char kSelectFolderCaption[] = "Select a Folder";

class FileLocationDialog {
 public:
  /// `checkRequiredFiles` says whether the data folder holds every required benchmark file
  /// (it reports the missing ones itself).
  FileLocationDialog(Workspace& workspace, SettingsStore& settings, Ui& ui,
                     std::function<bool()> checkRequiredFiles);

  /// Load: reads "Data Files" and "Scratch Files" into DataFolder and ScratchFolder and
  /// puts each non-empty value into its box.
  void Load();
  /// Activate: clears DialogCancelled.
  void Activate();

  /// Text of box 0 (data files) and box 1 (temporary files).
  std::string text[2];

  /// File pattern the Files dialog shows for box `index`.
  static const char* BrowsePattern(int index) { return index == 0 ? "*.DAT" : "*.*"; }

  /// OK: both boxes get a trailing '/' and are validated; an invalid path shows "Invalid
  /// path in "<path>"" (warning, the program's title: the dialog belongs to no window) and returns the box to select and focus. Otherwise the
  /// rewritten paths go back into the boxes and the workspace, the scratch folder is created
  /// (a failure is reported, not fatal), the required data files are checked (missing ones
  /// end the dialog as cancelled), both values are stored in the settings and -1 is
  /// returned: the dialog closes.
  int Ok();
  /// Cancel: sets DialogCancelled; the dialog closes.
  void Cancel() { workspace_.DialogCancelled = true; }

 private:
  Workspace& workspace_;
  SettingsStore& settings_;
  Ui& ui_;
  std::function<bool()> checkRequiredFiles_;
};

}  // namespace parvane
