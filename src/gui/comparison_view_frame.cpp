/*
 * Gives the comparison windows their shared builders. A derived window creates its path rows,
 * bottom row and menus with these helpers. Edits in a path box go to the controller callback, and
 * then the window redraws through the pure virtual Refresh. BuildBottomRow records the status
 * line, the buttons that need a comparison and the close button for EnableCompared. SetMenus uses
 * chart_->Menu(), so chart_ must already be set when it is called.
 */
#include "gui/comparison_view_frame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui.h"
#include "gui/chart_panel.h"
#include "gui/result_window_parts.h"
#include "gui/status_help.h"
#include "gui/workbench.h"

namespace parvane::gui {

// Bench() is fetched once and kept in bench_ for the dialogs, messages and busy pointer.
ComparisonViewFrame::ComparisonViewFrame(MainWindow& main, WorkflowWindow kind)
    : WorkflowView(main.Bench().registry, kind), main_(main), bench_(main.Bench()) {
}

PathRow ComparisonViewFrame::MakePathRow(const QString& caption, const QString& boxName, const std::string& path,
                                         const QString& browseCaption, const QString& browseName,
                                         const std::function<void(const std::string&)>& edited,
                                         const std::function<void()>& browse, const std::function<void()>& boxHelp,
                                         const std::function<void()>& browseHelp) {
  auto* label = new QLabel(caption, this);
  auto* box = new QLineEdit(QString::fromStdString(path), this);
  box->setObjectName(boxName);
  // The buddy link lets the label's mnemonic move the focus into the box.
  label->setBuddy(box);
  // textEdited fires only on user edits, not on setText, so a Refresh that rewrites the box does
  // not call back into this handler.
  connect(box, &QLineEdit::textEdited, this, [this, edited](const QString& text) {
    edited(text.toStdString());
    Refresh();
  });
  OnHoverOrFocus(box, boxHelp);
  auto* button = new QPushButton(browseCaption, this);
  button->setObjectName(browseName);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, browse);
  OnHoverOrFocus(button, browseHelp);
  return {label, box, button};
}

QLayout* ComparisonViewFrame::BuildBottomRow(const std::vector<BottomButton>& needing, const BottomButton& close) {
  BottomRow bottom(this, "Label2");
  status_ = bottom.status;
  for (const BottomButton& button : needing)
    needComparison_ << bottom.AddButton(button.name, button.caption, button.help, button.run);
  close_ = bottom.AddButton(close.name, close.caption, close.help, close.run);
  return bottom.layout;
}

void ComparisonViewFrame::SetMenus(const QList<QMenu*>& own, const std::function<void()>& print) {
  // This dereferences chart_, so the derived constructor must have made the chart first.
  menus_ = ResultMenuBar(this, main_, own, chart_->Menu(), print);
}

void ComparisonViewFrame::EnableCompared(bool compared, const std::string& closeCaption) {
  for (QWidget* w : needComparison_) w->setEnabled(compared);
  for (QAction* a : needComparisonActions_) a->setEnabled(compared);
  // The caption comes from the caller, for example "&OK" before a comparison and "&Close" after
  // one.
  close_->setText(QString::fromStdString(closeCaption));
}

void ComparisonViewFrame::RunComparison(const std::function<bool()>& compare) {
  bool unload = false;
  {
    // The inner scope ends the busy pointer before the window closes or redraws.
    const BusyPointer busy(bench_.ui);
    unload = compare();
  }
  // Returning here means a window that is closing is not redrawn.
  if (unload) return CloseWindow();
  Refresh();
}

}  // namespace parvane::gui
