#pragma once
// The "Dynamic Simulation Setup" dialog: a modal view of the core's DynamicSetup
// (folder of the sequence files, number of periods with its spin control, growth ratio and
// initial growth rate, endogenous or exogenous growth, constant income-tax rates).

#include <QDialog>
#include <QHash>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace parvane {
class DynamicSetup;
}

namespace parvane::gui {

struct Workbench;

class DynamicSetupView : public QDialog {
  Q_OBJECT
 public:
  DynamicSetupView(DynamicSetup& dialog, Workbench& bench, QWidget* parent);

  QLineEdit* FolderText() const { return folder_; }
  QLineEdit* PeriodsText() const { return periods_; }
  QScrollBar* PeriodsSpin() const { return spin_; }
  QLineEdit* RatioText() const { return ratio_; }
  QLineEdit* GrowthRateText() const { return growth_; }
  QRadioButton* ExogenousOption() const { return exogenous_; }

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFields();
  QHBoxLayout* BuildButtons();
  void LayOut(QHBoxLayout* buttons);
  void ConnectFields();
  void Refresh();
  void TakeFields();

  DynamicSetup& dialog_;
  Workbench& bench_;
  QLineEdit* folder_ = nullptr;
  QPushButton* browse_ = nullptr;
  QLineEdit* periods_ = nullptr;
  QScrollBar* spin_ = nullptr;
  QLineEdit* ratio_ = nullptr;
  QLineEdit* growth_ = nullptr;
  QRadioButton* endogenous_ = nullptr;
  QRadioButton* exogenous_ = nullptr;
  QCheckBox* federal_ = nullptr;
  QCheckBox* state_ = nullptr;
  /// The key filter of each number field.
  QHash<QObject*, bool (*)(char)> keyFilters_;
  bool refreshing_ = false;
};

}  // namespace parvane::gui
