#pragma once
// Describe: the modal dialog that asks for the one-line description written into a file
// (a calibrated model's description, a benchmark matrix's description line).

#include <QDialog>
#include <optional>
#include <string>

class QPlainTextEdit;

namespace parvane::gui {

inline constexpr char kDescribeModelCaption[] = "Describe the Calibrated Data Set";
inline constexpr char kDescribeFileCaption[] = "Describe the file contents";

class DescribeDialog : public QDialog {
  Q_OBJECT
 public:
  /// Shows `description` selected in the text box, which has the focus.
  DescribeDialog(const QString& caption, const QString& description, QWidget* parent = nullptr);
  /// The text as typed; line breaks become blanks, since files keep it on one line.
  std::string Description() const;
  QPlainTextEdit* TextBox() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* text_;
};

/// Runs the dialog centred on `parent`; nothing when it was cancelled.
std::optional<std::string> AskDescription(QWidget* parent, const QString& caption, const std::string& description);

}  // namespace parvane::gui
