#pragma once
// Connects the spreadsheet windows to the frame: File > New and the first sheet at start-up.

namespace parvane::gui {

class MainWindow;

/// Lets `window` open spreadsheet windows.
void RegisterSheetWindows(MainWindow& window);

}  // namespace parvane::gui
