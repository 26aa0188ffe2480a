#pragma once
// The shell's small windows: the splash, About, FileLocation ("Select File Locations"),
// Files ("Select a Folder") and NewDrive ("Drive change") dialogs, and the program icon.

#include <QDialog>
#include <QIcon>
#include <optional>
#include <string>

#include "shell/file_location.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QTreeView;

namespace parvane::gui {

struct Workbench;

QIcon AppIcon();
/// "Version <major>.<minor>".
QString VersionText();
/// The program title as a label shows it: an "&" doubled so that it is not an access key.
QString TitleForLabel();

/// The splash shown while the program loads: picture, title and version in a yellow border,
/// no caption bar, on top of the other windows.
class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);
  /// Lets a message show above it.
  void DropTopmost();
};

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

/// "Select a Folder": drive list, folder list, the folder's files in grey for orientation.
class FilesDialog : public QDialog {
  Q_OBJECT
 public:
  /// Starts at `startFolder`; the file list shows `pattern`.
  FilesDialog(const QString& startFolder, const QString& pattern, QWidget* parent = nullptr);
  QString ChosenFolder() const;

 private:
  void ShowFolder(const QString& path);
  QComboBox* drives_;
  QTreeView* dirs_;
  QListView* files_;
  QLineEdit* text_;
  QFileSystemModel* dirModel_;
  QFileSystemModel* fileModel_;
};

/// "Select File Locations" over the FileLocation logic. Accepted when the caller may go on.
class FileLocationWindow : public QDialog {
  Q_OBJECT
 public:
  explicit FileLocationWindow(Workbench& bench, QWidget* parent = nullptr);
  QLineEdit* Box(int index) const { return boxes_[index]; }

  /// How the Browse buttons ask for a folder; the Files dialog by default.
  std::function<std::optional<QString>(const QString& start, const QString& pattern)> browse;

  void done(int result) override;

 private:
  Workbench& bench_;
  FileLocationDialog logic_;
  QLineEdit* boxes_[2];
};

/// Runs the FileLocation dialog modally: DialogCancelled tells the caller whether to go on.
void AskFileLocations(Workbench& bench, QWidget* parent);

/// "Drive change" after a full disk: returns the new full name of `fileName` in another
/// folder, or nothing when the user kept the full one.
std::optional<std::string> AskOtherFolder(QWidget* parent, const std::string& fileName,
                                          const std::string& fullFolder);

}  // namespace parvane::gui
