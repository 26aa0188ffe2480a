#include "gui/sheet_registration.h"

#include "gui/main_window.h"
#include "gui/sheet_window.h"

namespace parvane::gui {

void RegisterSheetWindows(MainWindow& window) {
  SheetManager* manager = SheetManagerOf(window);
  window.SetNewSheet([manager] { return manager->NewSheet(); });
}

void OpenInSheets(MainWindow& window, const QStringList& files) {
  SheetManager* manager = SheetManagerOf(window);
  int index = -1;
  for (int i = 0; i < kMaxSheets && index < 0; ++i)
    if (manager->Table().At(i)) index = i;
  if (index < 0) {
    if (!manager->NewSheet()) return;
    for (int i = 0; i < kMaxSheets && index < 0; ++i)
      if (manager->Table().At(i)) index = i;
  }
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(file.toStdString());
  manager->Table().OpenFiles(index, paths);
  manager->SyncViews();
  if (SheetWindow* view = manager->View(index)) view->Refresh();
}

}  // namespace parvane::gui
