#pragma once
// The spreadsheet's two small dialogs: Form2 (two numbers with spin buttons, for Go to,
// Insert, Delete, Resize and Number Format) and Form3 ("What to save").

#include <QDialog>
#include <optional>

class QRadioButton;
class QSpinBox;

namespace parvane::gui {

struct Form2Request {
  QString caption;
  QString firstLabel, secondLabel;
  int first = 0, second = 0;
  int firstMin = 0, firstMax = 126, secondMin = 0, secondMax = 126;
};

class Form2 : public QDialog {
  Q_OBJECT
 public:
  explicit Form2(const Form2Request& request, QWidget* parent = nullptr);
  int First() const;
  int Second() const;
  QSpinBox* Box(int index) const { return index == 0 ? first_ : second_; }

 private:
  QSpinBox* first_;
  QSpinBox* second_;
};

class Form3 : public QDialog {
  Q_OBJECT
 public:
  explicit Form3(QWidget* parent = nullptr);
  /// True for "Selected Range".
  bool SelectedRange() const;
  QRadioButton* Range() const { return range_; }
  QRadioButton* Whole() const { return whole_; }

 private:
  QRadioButton* range_;
  QRadioButton* whole_;
};

}  // namespace parvane::gui
