#pragma once
// The toolbar of the workflow steps, from the tax system to the comparison of results: one
// button per step, each the same command as its Model menu item and enabled with it.

#include <QMap>
#include <QString>
#include <functional>

#include "shell/workflow.h"

class QAction;
class QToolBar;
class QWidget;

namespace parvane::gui {

/// Fills `bar` with a button per workflow step; `run` carries out a step's command. Returns
/// the buttons' actions keyed by the name of the menu item each stands for, so the frame
/// enables them as it enables the menus.
QMap<QString, QAction*> FillWorkflowToolbar(QToolBar& bar, const std::function<void(MenuCommand)>& run);

}  // namespace parvane::gui
