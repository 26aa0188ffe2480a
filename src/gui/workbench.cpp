/*
 * Turns the program's pipe-separated file filters into Qt's form, fills CommonDialogs with the
 * platform's Qt dialogs, and builds a Workbench with a high-resolution printer and a 10-point
 * fixed-pitch print font. Each dialog lambda maps a cancelled dialog to nullopt or false.
 */
#include "gui/workbench.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>

namespace parvane::gui {

QString QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  // Items are read as label/pattern pairs; an odd last item is dropped, so "Text|*.txt|Other"
  // gives only "Text (*.txt)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    // Qt reads the patterns from the parentheses at the end of a label, so a label whose
    // parenthesis is not closed gets its pattern list set right.
    const qsizetype open = label.lastIndexOf('(');
    if (open >= 0) label = label.left(open).trimmed();
    // An empty label yields just the parenthesised pattern, with no leading blank.
    out << (label.isEmpty() ? QString() : label + " ") + "(" + parts[i + 1] + ")";
  }
  return out.join(";;");
}

CommonDialogs CommonDialogs::Standard() {
  CommonDialogs d;
  d.saveFileName = [](QWidget* parent, const QString& title, const QString& filter,
                      const QString& proposed) -> std::optional<QString> {
    // The dialog itself asks before overwriting and hides read-only files.
    const QString name = QFileDialog::getSaveFileName(parent, title, proposed, filter);
    // Qt returns an empty name on cancel, which becomes nullopt.
    if (name.isEmpty()) return std::nullopt;
    return name;
  };
  d.openFileNames = [](QWidget* parent, const QString& title, const QString& filter, const QString& proposed,
                       bool several) -> std::optional<QStringList> {
    QStringList names;
    if (several) {
      names = QFileDialog::getOpenFileNames(parent, title, proposed, filter);
    } else {
      const QString one = QFileDialog::getOpenFileName(parent, title, proposed, filter);
      if (!one.isEmpty()) names << one;
    }
    if (names.isEmpty()) return std::nullopt;
    return names;
  };
  d.print = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  d.printerSetup = [](QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  d.font = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent, QObject::tr("Font"));
    // QFontDialog sets ok to false on cancel; the font it returns then is not used.
    if (!ok) return std::nullopt;
    return font;
  };
  d.startProgram = [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
  return d;
}

Workbench::Workbench(std::unique_ptr<SettingsStore> store)
    : settings(std::move(store)), printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // The tables are laid out for a fixed-pitch font.
  printFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  printFont.setPointSize(10);
}

Workbench::~Workbench() = default;

}  // namespace parvane::gui
