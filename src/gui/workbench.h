#pragma once
// What one running workbench shares between its windows: the core session (model store,
// workspace values, Ui), the settings, the workflow registry, the printer with its printing
// font, and the common dialogs. Owned by main() or by a test.

#include <QFont>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "gui/qt_ui.h"
#include "model/session.h"
#include "shell/settings_store.h"
#include "shell/workflow.h"
#include "simulation/simulation_state.h"

class QWidget;

namespace parvane::gui {

/// The common dialogs, replaceable so that tests and scripted runs answer them. Each returns
/// nothing when the dialog was cancelled.
struct CommonDialogs {
  std::function<std::optional<QString>(QWidget* parent, const QString& title, const QString& filter,
                                       const QString& proposed)>
      saveFileName;
  /// Starts at `proposed`, a file (its folder, the name proposed) or a folder; empty for
  /// the dialog's own choice.
  std::function<std::optional<QStringList>(QWidget* parent, const QString& title, const QString& filter,
                                           const QString& proposed, bool several)>
      openFileNames;
  /// The print dialog on `printer`; false when cancelled.
  std::function<bool(QWidget* parent, QPrinter& printer)> print;
  /// The printer set-up dialog; false when cancelled.
  std::function<bool(QWidget* parent, QPrinter& printer)> printerSetup;
  std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> font;
  /// Starts a program without a shell; false when it could not be started.
  std::function<bool(const QString& program, const QStringList& arguments)> startProgram;

  /// The platform's dialogs.
  static CommonDialogs Standard();
};

/// A filter as the program writes it ("Text|*.txt|Other|*.o") in Qt's form ("Text (*.txt);;Other (*.o)").
QString QtFilter(const std::string& filter);

struct Workbench {
  Workbench(std::unique_ptr<SettingsStore> store);
  ~Workbench();

  QtUi ui;
  Session session{ui};
  std::unique_ptr<SettingsStore> settings;
  WorkflowRegistry registry;
  /// What the simulation windows share: the model's unsaved changes, a pending base case.
  SimulationState simulation;
  CommonDialogs dialogs = CommonDialogs::Standard();
  std::unique_ptr<QPrinter> printer;
  QFont printFont;
  /// The spreadsheet's WK1 number format code (empty until a spreadsheet sets one).
  std::string sheetNumberFormat;
};

}  // namespace parvane::gui
