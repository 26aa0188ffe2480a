#pragma once
// The indirect tax window ("Specify the Indirect Tax System"): the option groups of both
// governments, the six exemption lists, the status line and the O&K, &Print and &Cancel
// buttons, drawn from and forwarded to the core's TaxSystem.

#include <QList>
#include <array>

#include "building/tax_system.h"
#include "gui/main_window.h"
#include "gui/workflow_view.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;

namespace parvane::gui {

class TaxSystemView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  /// Builds the window and runs its first activation; check `IsClosed()` afterwards.
  explicit TaxSystemView(MainWindow& main);
  QList<QMenu*> Menus() const override { return menus_; }
  bool IsClosed() const { return window_.IsClosed(); }
  const TaxSystem& Window() const { return window_; }

  /// The buttons, for tests and for the keyboard.
  void PressOk();
  void PressPrint();
  void PressCancel();

 protected:
  void Reactivated() override;

 private:
  QWidget* BuildOptions();
  QWidget* BuildLists();
  void Activate();
  void Refresh();
  bool CloseIfDone();
  void Help(int index);

  MainWindow& main_;
  TaxSystem window_;
  /// Indexed [government][field]: method, base, border.
  std::array<std::array<QButtonGroup*, 3>, 2> groups_{};
  std::array<QListWidget*, kExemptionListCount> lists_{};
  QLabel* status_ = nullptr;
  QList<QMenu*> menus_;
  bool refreshing_ = false;
};

}  // namespace parvane::gui
