#include "gui/workflow_toolbar.h"

#include <QAction>
#include <QToolBar>

namespace parvane::gui {

namespace {

/// A step's button label: short enough for a toolbar, the menu's caption says the rest.
struct StepButton {
  MenuCommand command;
  const char* label;
};

constexpr StepButton kStepButtons[] = {
    {MenuCommand::TaxSystem, "Tax System"},  {MenuCommand::Aggregate, "Aggregate"},
    {MenuCommand::Calibrate, "Calibrate"},   {MenuCommand::Simulate, "Simulate"},
    {MenuCommand::ViewResults, "Results"},   {MenuCommand::CompareStatic, "Compare"},
    {MenuCommand::CompareDynamic, "Compare Dynamic"},
};

/// A menu caption without its access-key marks.
QString Plain(const std::string& caption) { return QString::fromStdString(caption).remove('&'); }

}  // namespace

QMap<QString, QAction*> FillWorkflowToolbar(QToolBar& bar, const std::function<void(MenuCommand)>& run) {
  QMap<QString, QAction*> actions;
  const std::vector<MenuItem> items = ShellMenus(MenuHost::MainWindow);
  for (const StepButton& step : kStepButtons) {
    for (const MenuItem& item : items) {
      if (item.command != step.command) continue;
      // The toolbar's own text carries no '&': its buttons must not take Alt keys from menus.
      QAction* action = bar.addAction(QObject::tr(step.label));
      action->setObjectName("tbr" + QString::fromStdString(item.name));
      const QString key = item.shortcut.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(item.shortcut));
      action->setToolTip(Plain(item.caption) + key);
      action->setStatusTip(Plain(item.caption));
      const MenuCommand command = step.command;
      QObject::connect(action, &QAction::triggered, &bar, [run, command] { run(command); });
      actions.insert(QString::fromStdString(item.name), action);
      break;
    }
  }
  return actions;
}

}  // namespace parvane::gui
