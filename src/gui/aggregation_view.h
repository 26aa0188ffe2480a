#pragma once
// The aggregation window ("The Aggregation Schemes"): the scheme of the chosen list with
// its retained aggregates above their members, the aggregates' names to edit, the scheme
// editor behind "Ch&ange", and "Co&ntinue", which pre-calibrates and saves the data file.
// Drawn from and forwarded to the core's Aggregation.

#include <QList>
#include <array>

#include "building/aggregation.h"
#include "gui/main_window.h"
#include "gui/workflow_view.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace parvane::gui {

class AggregationView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  /// Builds the window and loads the industry scheme; check `IsClosed()` afterwards.
  explicit AggregationView(MainWindow& main);
  QList<QMenu*> Menus() const override { return menus_; }
  bool IsClosed() const { return window_.IsClosed(); }
  const Aggregation& Window() const { return window_; }

  void ChooseList(AggregationList list);
  /// "Ch&ange": the scheme editor, modally; the scheme is shown afresh afterwards.
  void PressChange();
  void PressOk();
  void PressContinue();
  void PressPrint();
  void PressCancel();

 protected:
  void Reactivated() override;

 private:
  void BuildLists(QGridLayout* grid);
  QVBoxLayout* BuildOptionColumn();
  void BuildButtons(QVBoxLayout* column);
  void Refresh();
  bool CloseIfDone();
  void Help(Aggregation::Control control);

  MainWindow& main_;
  Aggregation window_;
  QListWidget* structure_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QListWidget* aggregates_ = nullptr;
  QButtonGroup* listChoice_ = nullptr;
  QCheckBox* killScratch_ = nullptr;
  QPushButton* ok_ = nullptr;
  QLabel* ignored_ = nullptr;
  QLabel* status_ = nullptr;
  QList<QMenu*> menus_;
  bool refreshing_ = false;
};

}  // namespace parvane::gui
