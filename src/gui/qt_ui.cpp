/*
 * Shows the workbench's messages, captions, busy pointer and progress through the Qt frame set by
 * Attach. Without Attach, boxes have no parent, there is no window in front, and progress is
 * ignored. Each message first goes to the optional answer hook and otherwise to a modal
 * QMessageBox. busyDepth_ counts nested SetBusy calls, so the override cursor stack stays
 * balanced. While work is busy, Repaint processes pending events other than user input.
 */
#include "gui/qt_ui.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>

namespace parvane::gui {

// "a\r\nb\rc" becomes "a\nb\nc". The pairs are replaced first, so a carriage return followed by a
// line feed yields one new line, not two.
QString MessageText(std::string_view text) {
  QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

void QtUi::Attach(QMainWindow* mainWindow, QMdiArea* area, QProgressBar* progress) {
  main_ = mainWindow;
  area_ = area;
  progress_ = progress;
}

QWidget* QtUi::FrontWindow() const {
  if (area_) {
    if (QMdiSubWindow* sub = area_->activeSubWindow()) return sub;
  }
  return main_;
}

MessageAnswer QtUi::Show(std::string_view text, std::string_view title, MessageIcon icon,
                         MessageButtons buttons) {
  const QString body = MessageText(text);
  const QString heading = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  // A hook that returns nothing falls through to the real box.
  if (answer) {
    if (std::optional<MessageAnswer> given = answer(body, heading, icon, buttons)) return *given;
  }
  QMessageBox box(main_ ? static_cast<QWidget*>(main_) : nullptr);
  box.setWindowTitle(heading);
  box.setText(body);
  switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // A box must be answered even while the busy pointer is on.
  const bool busy = busyDepth_ > 0;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  // Blocks in a nested event loop until the box is answered.
  const int pressed = box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  switch (pressed) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default:
      // Closed with Escape or the title bar: the box's escape answer.
      return buttons == MessageButtons::Ok ? MessageAnswer::Ok
             : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                : MessageAnswer::Cancel;
  }
}

// The title comes from the active document window, else the frame; it is empty when neither
// exists.
std::string QtUi::Caption() const {
  QWidget* front = FrontWindow();
  return front ? front->windowTitle().toStdString() : std::string();
}

void QtUi::SetCaption(std::string_view caption) {
  if (QWidget* front = FrontWindow())
    front->setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  Repaint();
}

// Each busy call pushes a wait cursor and each matching call pops one. A release at depth zero is
// ignored, so cursors pushed elsewhere are not popped.
void QtUi::SetBusy(bool busy) {
  if (busy) {
    ++busyDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0) {
    --busyDepth_;
    QApplication::restoreOverrideCursor();
  }
}

// A total of zero or less hides the bar. Done 3 of a total of 10 shows a range from 0 to 10 with
// the value 3.
void QtUi::SetProgress(int done, int total) {
  if (!progress_) return;
  progress_->setVisible(total > 0);
  if (total > 0) {
    progress_->setRange(0, total);
    progress_->setValue(done);
  }
  Repaint();
}

void QtUi::Repaint() {
  // Long work on this thread shows its captions and progress as it goes; input waits, so no
  // handler runs again before the work is done.
  if (busyDepth_ > 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace parvane::gui
