#pragma once
// The workbench's Ui: message boxes with their icons, buttons and titles, the caption of
// the window in front, the busy pointer and the status bar's progress bar.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "common/ui.h"

class QMainWindow;
class QMdiArea;
class QProgressBar;
class QWidget;

namespace parvane::gui {

/// A message text as a box shows it: every carriage return (with or without a line feed
/// after it) is a new line.
QString MessageText(std::string_view text);

class QtUi : public Ui {
 public:
  QtUi() = default;

  /// The frame whose active document window is "the window in front", and its progress bar.
  void Attach(QMainWindow* mainWindow, QMdiArea* area, QProgressBar* progress);

  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons = MessageButtons::Ok) override;
  std::string Caption() const override;
  void SetCaption(std::string_view caption) override;
  void SetBusy(bool busy) override;
  void SetProgress(int done, int total) override;

  /// The window in front: the active document window, else the frame.
  QWidget* FrontWindow() const;

  /// Set by unattended runs and tests: answers a message instead of a box. Returning
  /// nothing shows the box after all.
  std::function<std::optional<MessageAnswer>(const QString& text, const QString& title, MessageIcon,
                                             MessageButtons)>
      answer;

 private:
  void Repaint();

  QPointer<QMainWindow> main_;
  QPointer<QMdiArea> area_;
  QPointer<QProgressBar> progress_;
  int busyDepth_ = 0;
};

}  // namespace parvane::gui
