#pragma once
// Connects the spreadsheet windows to the frame: File > New and the first sheet at start-up.

#include <QStringList>

namespace parvane::gui {

class MainWindow;

/// Lets `window` open spreadsheet windows.
void RegisterSheetWindows(MainWindow& window);

/// Opens `files` in spreadsheet windows: the first in the window in front (a new one when
/// there is none), each other one in a new window.
void OpenInSheets(MainWindow& window, const QStringList& files);

}  // namespace parvane::gui
