// The desktop workbench: the frame, then the start-up sequence.
#include <QApplication>

#include "common/texts.h"
#include "gui/build_registration.h"
#include "gui/calibration_view.h"
#include "gui/main_window.h"
#include "gui/qt_settings.h"
#include "gui/simulation_results_view.h"
#include "gui/sheet_registration.h"
#include "gui/shell_dialogs.h"
#include "gui/simulation_view.h"
#include "gui/workbench.h"

int main(int argc, char* argv[]) {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  QApplication::setOrganizationName(parvane::kSettingsApplication);
  QApplication::setApplicationName(parvane::kProgramTitle);
  QApplication::setApplicationVersion(parvane::gui::VersionText());
  QApplication::setWindowIcon(parvane::gui::AppIcon());
  QApplication::setDesktopFileName("parvane");

  parvane::gui::Workbench bench(std::make_unique<parvane::gui::QtSettingsStore>());
  parvane::gui::MainWindow window(bench);
  parvane::gui::RegisterSheetWindows(window);
  parvane::gui::RegisterBuildWindows(window);
  parvane::gui::RegisterCalibrationView(window);
  parvane::gui::RegisterSimulationView(window);
  parvane::gui::RegisterResultWindows(window);
  window.StartUp();
  // Files named on the command line (or by the desktop) open in spreadsheet windows.
  QStringList files = QApplication::arguments();
  files.removeFirst();
  if (!files.isEmpty()) parvane::gui::OpenInSheets(window, files);
  // Closing the frame ends the program at once.
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  return app.exec();
}
