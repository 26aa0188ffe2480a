#pragma once
// Makes the windows that build a model (the indirect tax system and the aggregation schemes)
// known to the main window, so that their Model menu commands open them.

namespace parvane::gui {

class MainWindow;

void RegisterBuildWindows(MainWindow& main);

}  // namespace parvane::gui
