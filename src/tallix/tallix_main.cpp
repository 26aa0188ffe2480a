/*
 * Starts the calculator window with the clipboard's first line already in the formula box, then
 * runs the Qt event loop.
 */
#include <QApplication>
#include <QIcon>

#include "tallix/tallix_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tallix");
  QApplication::setOrganizationName("Koralsoft");
  app.setWindowIcon(QIcon(QStringLiteral(":/parvane/parvane.png")));
  parvane::tallix::TallixWindow window;
  window.TakeClipboard();
  window.show();
  window.activateWindow();
  return app.exec();
}
