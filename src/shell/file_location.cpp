/*
 * Holds the two folder boxes of the file location dialog. Load fills them and the workspace from
 * stored settings, Ok validates both boxes and then updates the workspace and settings, and
 * Activate and Cancel set or clear the cancelled flag.
 */
#include "shell/file_location.h"

#include "shell/paths.h"

namespace parvane {

FileLocationDialog::FileLocationDialog(Workspace& workspace, SettingsStore& settings, Ui& ui,
                                       std::function<bool()> checkRequiredFiles)
    : workspace_(workspace), settings_(settings), ui_(ui), checkRequiredFiles_(std::move(checkRequiredFiles)) {}

void FileLocationDialog::Load() {
  // A folder never stored keeps its start-up value rather than becoming empty.
  const std::string data = settings_.Get(kProgramSection, kDataFilesKey);
  const std::string scratch = settings_.Get(kProgramSection, kScratchFilesKey);
  if (!data.empty()) workspace_.DataFolder = data;
  if (!scratch.empty()) workspace_.ScratchFolder = scratch;
  if (!workspace_.DataFolder.empty()) text[0] = workspace_.DataFolder;
  if (!workspace_.ScratchFolder.empty()) text[1] = workspace_.ScratchFolder;
}

void FileLocationDialog::Activate() { workspace_.DialogCancelled = false; }

// Returns the index of the first invalid box, checking box 0 before box 1, or -1 when both are
// accepted.
int FileLocationDialog::Ok() {
  std::string paths[2];
  for (int i = 0; i < 2; ++i) {
    // ValidatePath trims spaces and appends '/' in place before the result is kept.
    paths[i] = EnsureTrailingBackslash(text[i]);
    if (!ValidatePath(paths[i])) {
      ui_.Show("Invalid path in \"" + paths[i] + "\"", kProgramTitle, MessageIcon::Warning);
      return i;
    }
  }
  // The workspace changes only after both paths are valid.
  text[0] = workspace_.DataFolder = paths[0];
  text[1] = workspace_.ScratchFolder = paths[1];
  CreateFolders(workspace_.ScratchFolder, ui_);
  // Missing data files mark the dialog as cancelled, but the folders are still stored below.
  if (checkRequiredFiles_ && !checkRequiredFiles_()) workspace_.DialogCancelled = true;
  settings_.Set(kProgramSection, kDataFilesKey, workspace_.DataFolder);
  settings_.Set(kProgramSection, kScratchFilesKey, workspace_.ScratchFolder);
  return -1;
}

}  // namespace parvane
