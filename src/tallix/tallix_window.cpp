/*
 * Builds the calculator window and evaluates its formula with EvaluateFormula, passing the last
 * good result as X and the angle mode chosen in the combo box. A good value is shown, put at the
 * top of the history, copied to the clipboard and becomes the next X. An error only replaces the
 * result text, so X and the history stay as they were. Each history item keeps the bare formula in
 * its user data, so activating it restores that formula rather than the displayed "formula =
 * value" text.
 */
#include "tallix/tallix_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "common/numbers.h"
#include "tools/expression_evaluator.h"

namespace parvane::tallix {

TallixWindow::TallixWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(tr("Tallix"));
  formula_ = new QLineEdit(this);
  formula_->setObjectName("formula");
  formula_->setPlaceholderText(tr("Formula, e.g. 2*X + sqr(16)"));
  result_ = new QLabel(this);
  result_->setObjectName("result");
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont big = result_->font();
  big.setPointSize(big.pointSize() + 6);
  result_->setFont(big);
  xLabel_ = new QLabel(this);
  angles_ = new QComboBox(this);
  // The item data is the angle mode passed to EvaluateFormula; Degrees is listed first, so it is
  // the starting mode.
  angles_->addItem(tr("Degrees"), kAngleDegrees);
  angles_->addItem(tr("Radians"), kAngleRadians);
  angles_->addItem(tr("Grads"), kAngleGrads);
  history_ = new QListWidget(this);
  history_->setObjectName("history");
  auto* equals = new QPushButton(tr("&="), this);
  equals->setDefault(true);
  auto* paste = new QPushButton(tr("&Paste"), this);
  connect(equals, &QPushButton::clicked, this, &TallixWindow::Evaluate);
  connect(formula_, &QLineEdit::returnPressed, this, &TallixWindow::Evaluate);
  connect(paste, &QPushButton::clicked, this, &TallixWindow::TakeClipboard);
  // A formula from the history comes back for another try.
  connect(history_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { formula_->setText(item->data(Qt::UserRole).toString()); });
  auto* layout = new QGridLayout(this);
  layout->addWidget(formula_, 0, 0, 1, 3);
  layout->addWidget(equals, 0, 3);
  layout->addWidget(result_, 1, 0, 1, 4);
  layout->addWidget(xLabel_, 2, 0);
  layout->addWidget(angles_, 2, 1);
  layout->addWidget(paste, 2, 3);
  layout->addWidget(history_, 3, 0, 1, 4);
  xLabel_->setText(tr("X = %1").arg(QString::fromStdString(Str(x_))));
  resize(380, 320);
}

void TallixWindow::TakeClipboard() {
  const QString text = QGuiApplication::clipboard()->text();
  // Only the text before the first carriage return or newline is kept, so a multi-line clipboard
  // gives a single formula.
  formula_->setText(text.section(QRegularExpression("[\r\n]"), 0, 0).trimmed());
}

bool TallixWindow::Evaluate() {
  const QString text = formula_->text().trimmed();
  if (text.isEmpty()) return false;
  const ExpressionResult r = EvaluateFormula(text.toStdString(), x_, angles_->currentData().toInt());
  if (!r.Ok()) {
    const ExpressionMessage message = ExpressionMessageFor(r);
    // Carriage returns in the message text become newlines so the label breaks its lines there.
    result_->setText(QString::fromStdString(message.text).replace('\r', '\n'));
    return false;
  }
  // The text from Str is trimmed so the history, clipboard and X label all show the bare number.
  const QString value = QString::fromStdString(Str(r.value)).trimmed();
  result_->setText(value);
  auto* item = new QListWidgetItem(text + "  =  " + value);
  item->setData(Qt::UserRole, text);
  history_->insertItem(0, item);
  QGuiApplication::clipboard()->setText(value);
  x_ = r.value;
  xLabel_->setText(tr("X = %1").arg(value));
  // Selecting the whole formula lets the next typed formula replace it at once.
  formula_->selectAll();
  return true;
}

}  // namespace parvane::tallix
