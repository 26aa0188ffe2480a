#include "gui/sheet_registration.h"

#include "gui/main_window.h"
#include "gui/sheet_window.h"

namespace parvane::gui {

namespace {

/// A sheet that holds nothing of the analyst's: untitled and unchanged.
bool Blank(const Sheet& sheet) { return sheet.Record().untitled && !sheet.Record().changed; }

}  // namespace

void RegisterSheetWindows(MainWindow& window) {
  SheetManager* manager = SheetManagerOf(window);
  window.SetNewSheet([manager] { return manager->NewSheet(); });
  window.SetOpenFiles([&window](const QStringList& files) { OpenInSheets(window, files); });
}

void OpenInSheets(MainWindow& window, const QStringList& files) {
  SheetManager* manager = SheetManagerOf(window);
  // The files go into a blank sheet when there is one, else into new sheets: never over a
  // sheet that holds work.
  int index = -1;
  for (int i = 0; i < kMaxSheets && index < 0; ++i)
    if (const Sheet* sheet = manager->Table().At(i); sheet && Blank(*sheet)) index = i;
  if (index < 0) {
    std::vector<bool> openBefore(kMaxSheets);
    for (int i = 0; i < kMaxSheets; ++i) openBefore[static_cast<std::size_t>(i)] = manager->Table().At(i) != nullptr;
    if (!manager->NewSheet()) return;
    for (int i = 0; i < kMaxSheets && index < 0; ++i)
      if (manager->Table().At(i) && !openBefore[static_cast<std::size_t>(i)]) index = i;
  }
  if (index < 0) return;
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(file.toStdString());
  manager->Table().OpenFiles(index, paths);
  manager->SyncViews();
  if (SheetWindow* view = manager->View(index)) view->Refresh();
}

}  // namespace parvane::gui
