/*
 * Shows a modal dialog with a text box about four lines high and OK and Cancel buttons. An event
 * filter makes Enter in the box accept the dialog instead of starting a new line. Description
 * flattens line breaks to blanks. AskDescription centres the dialog on the parent's window, runs
 * it, and returns nothing when the dialog is rejected.
 */
#include "gui/describe_dialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace parvane::gui {

DescribeDialog::DescribeDialog(const QString& caption, const QString& description, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("Describe");
  setWindowTitle(caption);
  setModal(true);
  text_ = new QPlainTextEdit(description, this);
  text_->setObjectName("Text1");
  // Tab moves the focus to the buttons instead of inserting a tab character.
  text_->setTabChangesFocus(true);
  text_->installEventFilter(this);
  const int lines = 4;
  // For example, a line spacing of 16 and a frame width of 1 give 16*4 + 2 + 8 = 74 pixels.
  text_->setFixedHeight(text_->fontMetrics().lineSpacing() * lines + 2 * text_->frameWidth() + 8);
  // This is room for about sixty average characters.
  text_->setMinimumWidth(text_->fontMetrics().averageCharWidth() * 60);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("Command2");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("Command1");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  // A fixed size constraint holds the dialog at its size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The whole text is selected so that typing replaces the current description.
  text_->selectAll();
  text_->setFocus();
}

std::string DescribeDialog::Description() const {
  QString text = text_->toPlainText();
  // Each break becomes one blank, so "a\r\nb" becomes "a  b" with two blanks.
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text.toStdString();
}

// Enter confirms, as the default button promises; the text box would take it as a new line.
bool DescribeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  // All other events go through the normal filtering.
  return QDialog::eventFilter(watched, event);
}

std::optional<std::string> AskDescription(QWidget* parent, const QString& caption, const std::string& description) {
  DescribeDialog dialog(caption, QString::fromStdString(description), parent);
  // Without a parent, placement is left to Qt.
  if (parent) {
    // adjustSize runs first so that rect() has the dialog's final size before it is centred.
    dialog.adjustSize();
    const QWidget* frame = parent->window();
    dialog.move(frame->geometry().center() - dialog.rect().center());
  }
  // Cancel, or Escape, rejects the dialog and yields nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Description();
}

}  // namespace parvane::gui
