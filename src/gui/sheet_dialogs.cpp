/*
 * Two modal dialogs for the spreadsheet. One asks for a pair of integers in spin boxes bounded by
 * the ranges in the request. The other chooses between saving the selected range and saving the
 * whole sheet. Callers construct a dialog, run exec, then read First and Second or SelectedRange.
 * All child widgets are owned by the dialog through Qt parenting.
 */
#include "gui/sheet_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace parvane::gui {

namespace {
QSpinBox* NumberBox(int value, int low, int high, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  // Digits only, clamped to the allowed range, stepped by the spin buttons.
  box->setRange(low, high);
  // low must not exceed high, since std::clamp requires that; a start of 200 in a range of 0 to
  // 126 shows 126.
  box->setValue(std::clamp(value, low, high));
  box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // A typed value outside the range is corrected to the nearest bound when editing finishes, so
  // typing 300 with a maximum of 126 gives 126 rather than the previous value.
  box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  return box;
}
}  // namespace

Form2::Form2(const Form2Request& request, QWidget* parent) : QDialog(parent) {
  setObjectName("Form2");
  setWindowTitle(request.caption);
  first_ = NumberBox(request.first, request.firstMin, request.firstMax, this);
  first_->setObjectName("Text1_0");
  second_ = NumberBox(request.second, request.secondMin, request.secondMax, this);
  second_->setObjectName("Text1_1");
  auto* form = new QFormLayout;
  form->addRow(request.firstLabel, first_);
  form->addRow(request.secondLabel, second_);
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName("butOK");
  // As the default button, OK is pressed by Enter from either spin box.
  ok->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName("butCancel");
  // exec returns Accepted only through OK; Cancel and closing the dialog give Rejected.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

int Form2::First() const { return first_->value(); }
int Form2::Second() const { return second_->value(); }

Form3::Form3(QWidget* parent) : QDialog(parent) {
  setObjectName("Form3");
  setWindowTitle(tr("What to save"));
  range_ = new QRadioButton(tr("Selected Range"), this);
  whole_ = new QRadioButton(tr("Whole Spreadsheet"), this);
  // The two radio buttons share a parent and so are mutually exclusive, and with this start
  // exactly one is always checked.
  range_->setChecked(true);
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  // There is no Cancel button, and SelectedRange reads the choice however the dialog was closed.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(range_);
  layout->addWidget(whole_);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

// False means the whole spreadsheet was chosen.
bool Form3::SelectedRange() const { return range_->isChecked(); }

}  // namespace parvane::gui
