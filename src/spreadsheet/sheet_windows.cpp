/*
 * Keeps a fixed table of sheet slots; a slot counts as open when it holds a sheet whose record is
 * not closed. NewSheet fills the first empty or closed slot, and At returns only open sheets, so
 * Close, OpenFiles and OpenRecent act only on open windows. Every sheet is given a pointer to the
 * one shared recent-file list, which Activate and Deactivate store to and reload from the
 * settings.
 */
#include "spreadsheet/sheet_windows.h"

namespace parvane {

SheetWindows::SheetWindows(Session& session, SheetDialogs dialogs)
    : session_(session), dialogs_(std::move(dialogs)), recent_(kRecentDataLast) {}

Sheet* SheetWindows::NewSheet() {
  for (int i = 0; i < kMaxSheets; ++i) {
    std::unique_ptr<Sheet>& slot = sheets_[static_cast<std::size_t>(i)];
    // A closed sheet stays in its slot until a new sheet replaces it here, which destroys it.
    if (slot && !slot->Record().closed) continue;
    slot = std::make_unique<Sheet>(session_, i, dialogs_, &recent_);
    return slot.get();
  }
  return nullptr;
}

Sheet* SheetWindows::At(int index) {
  if (index < 0 || index >= kMaxSheets) return nullptr;
  Sheet* sheet = sheets_[static_cast<std::size_t>(index)].get();
  return sheet && !sheet->Record().closed ? sheet : nullptr;
}

int SheetWindows::OpenCount() const {
  int count = 0;
  for (const auto& sheet : sheets_)
    if (sheet && !sheet->Record().closed) ++count;
  return count;
}

bool SheetWindows::Close(int index, bool exiting) {
  Sheet* sheet = At(index);
  return sheet && sheet->Close(exiting);
}

bool SheetWindows::OpenFiles(int index, const std::vector<std::string>& paths) {
  Sheet* sheet = At(index);
  if (!sheet || paths.empty()) return false;
  // Writing `… && all` calls OpenFile for every path even after an earlier file has failed.
  bool all = sheet->OpenFile(paths.front());
  for (std::size_t k = 1; k < paths.size(); ++k) {
    Sheet* other = NewSheet();
    // When no slot is free, the remaining paths are dropped and false is returned; files already
    // opened stay open.
    if (!other) return false;
    all = other->OpenFile(paths[k]) && all;
  }
  return all;
}

bool SheetWindows::OpenRecent(int index, int item) {
  Sheet* sheet = At(index);
  if (!sheet) return false;
  const std::optional<std::string> path = recent_.FileToOpen(item);
  return path && sheet->OpenFile(*path);
}

void SheetWindows::Activate(int index, SettingsStore& settings) {
  Sheet* sheet = At(index);
  if (!sheet) return;
  sheet->Activate();
  // The list is stored only after it has been read once, so the first activation cannot overwrite
  // the stored list with the empty initial one.
  if (recentRead_) Deactivate(settings);
  // The list is cleared before loading so that entries are not added twice.
  recent_ = RecentFileList(kRecentDataLast);
  recent_.LoadRecentFiles(settings, kRecentDataSection);
  recentRead_ = true;
}

void SheetWindows::Deactivate(SettingsStore& settings) { recent_.SaveRecentFiles(settings, kRecentDataSection); }

}  // namespace parvane
