#include "gui/sheet_registration.h"

#include "gui/main_window.h"
#include "gui/sheet_window.h"

namespace parvane::gui {

void RegisterSheetWindows(MainWindow& window) {
  SheetManager* manager = SheetManagerOf(window);
  window.SetNewSheet([manager] { return manager->NewSheet(); });
}

}  // namespace parvane::gui
