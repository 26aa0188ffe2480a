/*
 * Shows a DynamicSetup's fields in a modal dialog and hands edits back to it. Refresh copies the
 * fields into the widgets and TakeFields copies the widgets back. Only the period count and its
 * scroll bar reach the model as they change; everything else is read when OK is pressed. accept
 * lets the model validate and, on refusal, focuses the field it names; reject tells the model the
 * dialog was cancelled. The number fields get a per-field key test through eventFilter, which
 * swallows refused printable characters with a beep.
 */
#include "gui/dynamic_setup_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

#include "gui/grid_commands.h"
#include "gui/shell_dialogs.h"
#include "gui/workbench.h"
#include "simulation/dynamic_setup.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr char kFormNotPrinted[] = "The form could not be printed";

QLabel* Label(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  // The buddy lets the caption's & mnemonic move focus to its field.
  label->setBuddy(buddy);
  return label;
}

}  // namespace

DynamicSetupView::DynamicSetupView(DynamicSetup& dialog, Workbench& bench, QWidget* parent)
    : QDialog(parent), dialog_(dialog), bench_(bench) {
  setObjectName("DynaSetup");
  setWindowTitle(tr("Dynamic Simulation Setup"));
  BuildFields();
  QHBoxLayout* buttons = BuildButtons();
  LayOut(buttons);
  ConnectFields();
  Refresh();
  // Moves the caret to the end without selecting, so a long folder path shows its last part.
  folder_->end(false);
}

// In tab order: the folder and its Browse button, the numbers, the growth options and the
// two check boxes.
void DynamicSetupView::BuildFields() {
  folder_ = new QLineEdit(this);
  folder_->setObjectName("Text1");
  browse_ = new QPushButton(tr("&Browse"), this);
  browse_->setObjectName("butBrowse");
  browse_->setAutoDefault(false);
  periods_ = new QLineEdit(this);
  periods_->setObjectName("Text2");
  // Narrowed to about the width of eight digits, enough for a period count.
  periods_->setMaximumWidth(periods_->fontMetrics().horizontalAdvance("00000000"));
  spin_ = new QScrollBar(Qt::Vertical, this);
  spin_->setObjectName("VScroll1");
  // The scroll bar serves as a spin control; its value is the model's Spin, from 0 to kMaxPeriods.
  spin_->setRange(0, kMaxPeriods);
  spin_->setInvertedAppearance(true);  // the up arrow adds a period
  spin_->setFixedHeight(periods_->sizeHint().height());
  ratio_ = new QLineEdit(this);
  ratio_->setObjectName("Text3");
  growth_ = new QLineEdit(this);
  growth_->setObjectName("Text4");
  endogenous_ = new QRadioButton(tr("En&dogenous"), this);
  endogenous_->setObjectName("Option1_0");
  exogenous_ = new QRadioButton(tr("E&xogenous"), this);
  exogenous_->setObjectName("Option1_1");
  federal_ = new QCheckBox(tr("&Federal personal income tax rates remain constant over time"), this);
  federal_->setObjectName("Check1_0");
  state_ = new QCheckBox(tr("&State/local personal income tax rates remain constant over time"), this);
  state_->setObjectName("Check1_1");
  // Each number field is mapped to the model's single-character test, and the dialog watches the
  // fields through eventFilter.
  keyFilters_.insert(periods_, &DynamicSetup::AcceptsPeriodsKey);
  keyFilters_.insert(ratio_, &DynamicSetup::AcceptsRatioKey);
  keyFilters_.insert(growth_, &DynamicSetup::AcceptsGrowthRateKey);
  for (QObject* field : keyFilters_.keys()) field->installEventFilter(this);
}

// "&Print", "&OK" (the default button) and "&Cancel", right-aligned.
QHBoxLayout* DynamicSetupView::BuildButtons() {
  struct ButtonEntry {
    const char* name;
    const char* caption;
    std::function<void()> run;
  };
  const ButtonEntry entries[] = {
      {"butPrint", "&Print",
       [this] {
         // Prints an image of this dialog with an empty table and footer; if the printer cannot
         // start, the callback shows the form's own warning.
         PrintFormAndTable(bench_, this, this, {}, "", [this] {
           bench_.ui.Show(kFormNotPrinted, kSimulationMessageTitle, MessageIcon::Warning);
         });
       }},
      {"butOK", "&OK", [this] { accept(); }},
      {"butCancel", "&Cancel", [this] { reject(); }},
  };
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (const ButtonEntry& entry : entries) {
    auto* button = new QPushButton(tr(entry.caption), this);
    button->setObjectName(entry.name);
    // Only OK is the default, so Enter presses it; the other buttons are not auto-default, so
    // focusing one does not take Enter over.
    if (button->objectName() == "butOK")
      button->setDefault(true);
    else
      button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, entry.run);
    buttons->addWidget(button);
  }
  return buttons;
}

void DynamicSetupView::LayOut(QHBoxLayout* buttons) {
  auto* layout = new QGridLayout(this);
  layout->addWidget(Label(tr("Stor&e sequenced files in"), folder_, this), 0, 0, 1, 3);
  layout->addWidget(folder_, 1, 0, 1, 2);
  layout->addWidget(browse_, 1, 2);
  layout->addWidget(Label(tr("&Number of time periods in this sequence    (1 to 125)"), periods_, this), 2, 0);
  auto* periodsBox = new QHBoxLayout;
  periodsBox->addWidget(periods_);
  periodsBox->addWidget(spin_);
  periodsBox->addStretch(1);
  layout->addLayout(periodsBox, 2, 1, 1, 2);
  layout->addWidget(Label(tr("Biological growth &ratio  n/(n+g)       (0 to 1)"), ratio_, this), 3, 0);
  layout->addWidget(ratio_, 3, 1, 1, 2);
  layout->addWidget(Label(tr("&The initial growth rate (n + g) equals"), growth_, this), 4, 0);
  layout->addWidget(growth_, 4, 1, 1, 2);
  layout->addWidget(Label(tr("The growth r&ate  (n + g) is"), endogenous_, this), 5, 0);
  auto* growthType = new QHBoxLayout;
  growthType->addWidget(endogenous_);
  growthType->addWidget(exogenous_);
  growthType->addStretch(1);
  layout->addLayout(growthType, 5, 1, 1, 2);
  layout->addWidget(federal_, 6, 0, 1, 3);
  layout->addWidget(state_, 7, 0, 1, 3);
  layout->addLayout(buttons, 8, 0, 1, 3);
  // Column 1 holds the fields and takes the spare width; captions stay in column 0 and Browse in
  // column 2.
  layout->setColumnStretch(1, 1);
}

void DynamicSetupView::ConnectFields() {
  connect(periods_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // textEdited fires only on user edits, not on setText, so the Refresh here cannot loop back.
    dialog_.fields.periods = text.toStdString();
    dialog_.PeriodsChanged();
    Refresh();
  });
  connect(spin_, &QScrollBar::valueChanged, this, [this](int value) {
    // Refresh's setValue also emits valueChanged; this flag stops that echo from being fed back
    // into the model.
    if (refreshing_) return;
    dialog_.SpinChanged(value);
    Refresh();
  });
  connect(browse_, &QPushButton::clicked, this, [this] {
    FilesDialog files(folder_->text(), QStringLiteral("*.*"), this);
    // The chosen folder only reaches the model's fields through TakeFields when OK is pressed.
    if (files.exec() == QDialog::Accepted) folder_->setText(files.ChosenFolder());
  });
}

void DynamicSetupView::Refresh() {
  refreshing_ = true;
  const DynamicSetupFields& f = dialog_.fields;
  // Each text is written only when it differs, so an unchanged field keeps its caret and
  // selection.
  if (folder_->text().toStdString() != f.folder) folder_->setText(Q(f.folder));
  if (periods_->text().toStdString() != f.periods) periods_->setText(Q(f.periods));
  spin_->setValue(dialog_.Spin());
  if (ratio_->text().toStdString() != f.ratio) ratio_->setText(Q(f.ratio));
  if (growth_->text().toStdString() != f.growthRate) growth_->setText(Q(f.growthRate));
  (f.exogenous ? exogenous_ : endogenous_)->setChecked(true);
  federal_->setChecked(f.constantTaxRates[0]);
  state_->setChecked(f.constantTaxRates[1]);
  refreshing_ = false;
}

void DynamicSetupView::TakeFields() {
  DynamicSetupFields& f = dialog_.fields;
  f.folder = folder_->text().toStdString();
  f.periods = periods_->text().toStdString();
  f.ratio = ratio_->text().toStdString();
  f.growthRate = growth_->text().toStdString();
  f.exogenous = exogenous_->isChecked();
  f.constantTaxRates = {federal_->isChecked(), state_->isChecked()};
}

void DynamicSetupView::accept() {
  TakeFields();
  if (dialog_.Accept()) {
    QDialog::accept();
    return;
  }
  // The refused field gets focus with its text selected: Ratio and GrowthRate map to their boxes,
  // any other refusal to the folder box.
  QLineEdit* field = dialog_.refused == DynamicSetupField::Ratio        ? ratio_
                     : dialog_.refused == DynamicSetupField::GrowthRate ? growth_
                                                                        : folder_;
  // The widgets are refreshed first so they show the fields as the model holds them after Accept.
  Refresh();
  field->selectAll();
  field->setFocus();
}

void DynamicSetupView::reject() {
  // The model is told first, then the dialog closes with Rejected.
  dialog_.Cancel();
  QDialog::reject();
}

bool DynamicSetupView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto found = keyFilters_.constFind(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only a single printable ASCII character, code 32 to 126, is tested, so Backspace, Delete and
    // arrows pass through; for example "7" goes to the field's test, and if that returns false the
    // key is swallowed.
    if (found != keyFilters_.constEnd() && text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127 &&
        !found.value()(static_cast<char>(text[0].unicode()))) {
      QApplication::beep();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace parvane::gui
