#pragma once
// The spreadsheet windows: a thin view per sheet of the core's sheet table, with the
// spreadsheet's own File, Edit and Options menus and the shell's Model, Window and Help.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/main_window.h"
#include "gui/sheet_dialogs.h"
#include "spreadsheet/sheet_windows.h"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace parvane::gui {

class GridView;
class SheetWindow;

/// The dialogs a spreadsheet window asks through; tests answer them.
struct SheetWindowDialogs {
  /// Form2: the two numbers, or nothing when cancelled.
  std::function<std::optional<std::pair<int, int>>(const Form2Request&)> form2;
  /// Form3: true for "Selected Range".
  std::function<bool()> whatToSave;
  /// The description line of a .DAT file being saved; nothing to cancel.
  std::function<std::optional<std::string>(const std::string&)> describe;
};

/// Owns the table of sheets and one view per open sheet.
class SheetManager : public QObject {
  Q_OBJECT
 public:
  explicit SheetManager(MainWindow& main);
  ~SheetManager() override;

  /// "&New": a new window, none when 16 are open. True when one opened.
  bool NewSheet();
  SheetWindows& Table() { return *table_; }
  MainWindow& Main() { return main_; }
  SheetWindow* View(int index) const { return views_.value(index); }
  /// Views for every open sheet that has none yet (opening several files makes sheets).
  void SyncViews();
  void Forget(int index) { views_.remove(index); }

  SheetWindowDialogs dialogs;

 private:
  MainWindow& main_;
  std::unique_ptr<SheetWindows> table_;
  QMap<int, QPointer<SheetWindow>> views_;
};

class SheetWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  SheetWindow(SheetManager& manager, int index, QWidget* parent = nullptr);
  ~SheetWindow() override;

  int Index() const { return index_; }
  Sheet& Model() const;
  GridView* View() const { return grid_; }
  QLineEdit* EditBox() const { return edit_; }
  QLabel* Status() const { return status_; }
  QList<QMenu*> Menus() const override { return menus_; }
  QAction* Action(const QString& name) const { return actions_.value(name); }

  /// Redraws the grid, caption, status line and menu states from the sheet.
  void Refresh();
  /// The window came to the front.
  void Activated();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// One command of the sheet's own menus, as data: the menu it goes in (by object name),
  /// its object name, caption and shortcut, and what it does.
  struct Command {
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    void (*run)(SheetWindow&);
    bool checkable = false;
  };
  /// The File, Edit and Options commands in menu order; a null name is a separator.
  static const std::vector<Command>& OwnCommands();
  /// The sheet's own menus from OwnCommands, with the recent files below File's commands,
  /// and the shell's menus between Edit and Options.
  void BuildMenus();
  void AddRecentFiles(QMenu* file);
  void OpenFiles();
  void GoTo();
  void ChooseDecimalFormat();
  /// "&Totals and Balance": the sheet's totals in a new sheet, the balance in the status line.
  void ShowTotals();
  QAction* Add(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
               const std::function<void()>& run);
  bool KeyOnGrid(QKeyEvent* event);
  void FillRecentMenu();
  std::optional<std::pair<int, int>> AskForm2(const Form2Request& request);

  SheetManager& manager_;
  int index_;
  GridView* grid_;
  QLineEdit* edit_;
  QLabel* status_;
  QProgressBar* progress_;
  QPushButton* calculator_;
  QList<QMenu*> menus_;
  QMap<QString, QAction*> actions_;
  QList<QAction*> recentActions_;
  QAction* recentSeparator_ = nullptr;
  bool refreshing_ = false;
};

/// Lets `window` open spreadsheet windows; the manager lives as long as the window.
SheetManager* SheetManagerOf(MainWindow& window);

}  // namespace parvane::gui
