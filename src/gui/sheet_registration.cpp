#include "gui/sheet_registration.h"

#include "gui/main_window.h"

namespace parvane::gui {

void RegisterSheetWindows(MainWindow&) {}

}  // namespace parvane::gui
