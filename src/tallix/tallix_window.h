#pragma once
// Tallix, the workbench's calculator: evaluates formulas with the workbench's own evaluator,
// keeps a history and copies each result to the clipboard. The workbench starts it with the
// current cell's text on the clipboard, which becomes the first formula.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace parvane::tallix {

class TallixWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TallixWindow(QWidget* parent = nullptr);

  /// Takes the clipboard's text as the formula (its first line, trimmed).
  void TakeClipboard();
  /// Evaluates the formula with X = the last result; a value goes to the history and the
  /// clipboard, an error to the status line. True on a value.
  bool Evaluate();

  QLineEdit* Formula() const { return formula_; }
  QLabel* Result() const { return result_; }
  QListWidget* History() const { return history_; }
  double X() const { return x_; }

 private:
  QLineEdit* formula_;
  QLabel* result_;
  QLabel* xLabel_;
  QComboBox* angles_;
  QListWidget* history_;
  double x_ = 0;
};

}  // namespace parvane::tallix
