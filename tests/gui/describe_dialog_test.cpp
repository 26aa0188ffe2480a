// Describe: the description starts selected, typing replaces it, Enter confirms, Cancel
// gives nothing, and the text comes back on one line.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/describe_dialog.h"

using namespace parvane::gui;

namespace {

/// Runs AskDescription and, once the dialog is up, lets `answer` act on it.
std::optional<std::string> Ask(const std::string& description, const std::function<void(DescribeDialog*)>& answer) {
  // The zero-delay timer is queued before AskDescription starts, so it fires inside the dialog's
  // modal loop, when the active modal widget is the dialog; if no DescribeDialog is active,
  // `answer` is not run.
  QTimer::singleShot(0, [answer] {
    if (auto* dialog = qobject_cast<DescribeDialog*>(QApplication::activeModalWidget())) answer(dialog);
  });
  return AskDescription(nullptr, kDescribeModelCaption, description);
}

}  // namespace

class DescribeDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void typingReplacesTheSelectedDescriptionAndEnterConfirms();
  void cancelGivesNothing();
  void lineBreaksBecomeBlanks();
};

void DescribeDialogTest::typingReplacesTheSelectedDescriptionAndEnterConfirms() {
  QString caption;
  const std::optional<std::string> typed = Ask("old description", [&caption](DescribeDialog* dialog) {
    caption = dialog->windowTitle();
    // The result is expected to be exactly this text, which holds only if "old description" starts
    // selected and the first key replaces it.
    QTest::keyClicks(dialog->TextBox(), "Sample, 2026");
    QTest::keyClick(dialog->TextBox(), Qt::Key_Return);
  });
  QCOMPARE(caption, QString("Describe the Calibrated Data Set"));
  QVERIFY(typed);
  QCOMPARE(QString::fromStdString(*typed), QString("Sample, 2026"));
}

void DescribeDialogTest::cancelGivesNothing() {
  const std::optional<std::string> typed = Ask("kept", [](DescribeDialog* dialog) {
    QTest::keyClicks(dialog->TextBox(), "lost");
    // Text typed before Command1 is clicked still gives no result, so Command1 discards the edit.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  });
  QVERIFY(!typed);
}

void DescribeDialogTest::lineBreaksBecomeBlanks() {
  const std::optional<std::string> typed = Ask("", [](DescribeDialog* dialog) {
    // setPlainText puts in an embedded newline that typing Return could not, since Return confirms
    // the dialog.
    dialog->TextBox()->setPlainText("first line\nsecond line");
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
  });
  QVERIFY(typed);
  // The newline comes back as a single blank, so "first line\nsecond line" becomes one line.
  QCOMPARE(QString::fromStdString(*typed), QString("first line second line"));
}

QTEST_MAIN(DescribeDialogTest)
#include "describe_dialog_test.moc"
