#pragma once
// A workbench for Qt tests: settings in memory, messages recorded and answered from a
// script instead of boxes, and the common dialogs answered by the test.

#include <QApplication>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "gui/describe_dialog.h"
#include "gui/workbench.h"

namespace parvane::gui::testing {

struct Shown {
  QString text, title;
  MessageIcon icon;
  MessageButtons buttons;
};

struct TestBench {
  TestBench() : bench(std::make_unique<MemorySettingsStore>()) {
    bench.ui.answer = [this](const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) -> std::optional<MessageAnswer> {
      shown.push_back({text, title, icon, buttons});
      if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
      if (answers.empty()) return buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::Yes;
      const MessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    };
    bench.dialogs.saveFileName = [this](QWidget*, const QString& title, const QString& filter,
                                        const QString&) -> std::optional<QString> {
      lastDialogTitle = title;
      lastFilter = filter;
      if (saveNames.empty()) return std::nullopt;
      QString name = saveNames.front();
      saveNames.pop_front();
      return name;
    };
    bench.dialogs.startProgram = [this](const QString& program, const QStringList&) {
      started << program;
      return startSucceeds;
    };
  }

  Workbench bench;
  QList<Shown> shown;
  std::deque<MessageAnswer> answers;
  std::deque<QString> saveNames;
  QString lastDialogTitle, lastFilter;
  QStringList started;
  bool startSucceeds = true;
};

/// Runs `act` on the next modal dialog once it shows (polled every `intervalMs`).
template <typename Act>
void OnNextModal(Act act, int intervalMs = 10) {
  auto* timer = new QTimer;
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

/// Answers the Describe dialog once it is up: types `text` and presses OK, or presses Cancel
/// when there is no text. Its caption goes to `caption`.
inline void AnswerDescribe(std::optional<QString> text, QString* caption) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, text, caption] {
    auto* dialog = qobject_cast<DescribeDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->stop();
    poll->deleteLater();
    *caption = dialog->windowTitle();
    if (text) QTest::keyClicks(dialog->TextBox(), *text);
    QTest::mouseClick(dialog->findChild<QPushButton*>(text ? "Command2" : "Command1"), Qt::LeftButton);
  });
  poll->start();
}

/// The Alt keys that more than one thing answers in `window` with `menus` above it: the
/// menu titles, and the buttons, group boxes and labels with a buddy that are shown. Each
/// clash reads "Alt+F: &File, &Federal".
inline QStringList AccessKeyClashes(const QMenuBar& menus, const QWidget& window) {
  QMap<QString, QStringList> owners;
  auto note = [&owners](const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty()) owners[key.toString()] << text;
  };
  for (const QAction* menu : menus.actions())
    if (menu->isVisible()) note(menu->text());
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&window)) note(button->text());
  for (const QGroupBox* box : window.findChildren<QGroupBox*>())
    if (box->isVisibleTo(&window)) note(box->title());
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy() && label->isVisibleTo(&window)) note(label->text());
  QStringList clashes;
  for (auto it = owners.cbegin(); it != owners.cend(); ++it)
    if (it.value().size() > 1) clashes << it.key() + ": " + it.value().join(", ");
  return clashes;
}

/// The rows of a menu-caption table test: each row names an action, its caption and its
/// shortcut ("" for none).
template <std::size_t N>
void AddMenuRows(const char* const (&rows)[N][3]) {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  for (const auto& row : rows) QTest::newRow(row[0]) << row[0] << row[1] << row[2];
}

/// The text of a PDF file as pdftotext lays it out ("" when the tool is missing).
inline QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace parvane::gui::testing
