/*
 * A SheetManager, one per main window and found again through findChild, owns the table of sheets
 * and a SheetWindow for each occupied slot; SyncViews adds the missing windows after any call that
 * may create sheets. A SheetWindow reaches its sheet only through its slot index. It passes grid
 * keys, clicks and edit-box typing to the model, then calls Refresh to copy the model's state back
 * into the grid, caption, status line, edit box and menu checks. The model's dialogs are function
 * objects, so it asks the user only through them. Closing asks the table first and can be refused,
 * and destroying a window makes the manager forget its slot.
 */
#include "gui/sheet_window.h"

#include "spreadsheet/sheet_totals.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/describe_dialog.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui/shell_dialogs.h"
#include "gui/workbench.h"

namespace parvane::gui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

/// A new sheet takes this share of the frame's width and height.
constexpr double kSheetShareOfFrame = 0.75;

SheetWindowDialogs StandardSheetDialogs(MainWindow& main) {
  SheetWindowDialogs d;
  d.form2 = [&main](const Form2Request& request) -> std::optional<std::pair<int, int>> {
    // Each dialog is parented to the window in front and lives on the stack only for the call.
    Form2 form(request, main.Bench().ui.FrontWindow());
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return std::make_pair(form.First(), form.Second());
  };
  d.whatToSave = [&main] {
    Form3 form(main.Bench().ui.FrontWindow());
    form.exec();
    // The radio choice is returned however the dialog was closed.
    return form.SelectedRange();
  };
  d.describe = [&main](const std::string& description) {
    return AskDescription(main.Bench().ui.FrontWindow(), QObject::tr(kDescribeFileCaption), description);
  };
  return d;
}
}  // namespace

SheetManager* SheetManagerOf(MainWindow& window) {
  // The manager is created on first request as a child of the window, so later calls find the same
  // one.
  if (auto* existing = window.findChild<SheetManager*>()) return existing;
  return new SheetManager(window);
}

// The main window owns the manager through QObject parenting.
SheetManager::SheetManager(MainWindow& main) : QObject(&main), main_(main) {
  dialogs = StandardSheetDialogs(main);
  Workbench& bench = main.Bench();
  SheetDialogs core;
  core.saveFileName = [&bench](const std::string& proposed) -> std::optional<std::string> {
    const std::optional<QString> name = bench.dialogs.saveFileName(bench.ui.FrontWindow(), QObject::tr("Save File As ..."),
                                                                   QtFilter(kSheetSaveFilter), Q(proposed));
    if (!name) return std::nullopt;
    return name->toStdString();
  };
  // These callbacks go through `dialogs` when they run, so a later replacement of `dialogs` still
  // takes effect in the table.
  core.saveSelectedRange = [this] { return dialogs.whatToSave(); };
  core.describe = [this](const std::string& description) { return dialogs.describe(description); };
  core.recovery.chooseOtherFolder = [&bench](const std::string& fileName, const std::string& fullFolder) {
    return AskOtherFolder(bench.ui.FrontWindow(), fileName, fullFolder);
  };
  const QFontMetrics metrics(QApplication::font());
  // Pixel width times 1440 over dots per inch gives twips; a 7-pixel digit at 96 dpi is 7 × 1440 /
  // 96 = 105. Both max calls keep the divisor and the result at 1 or more.
  core.digitWidthTwips = std::max(1, metrics.horizontalAdvance(QLatin1Char('9')) * 1440 / std::max(1, main.logicalDpiX()));
  // The table is made last, once `core` holds every callback.
  table_ = std::make_unique<SheetWindows>(bench.session, core);
}

SheetManager::~SheetManager() = default;

bool SheetManager::NewSheet() {
  Sheet* sheet = table_->NewSheet();
  // The table gives null when no slot is free, and then no view is touched.
  if (!sheet) return false;
  SyncViews();
  return true;
}

void SheetManager::SyncViews() {
  for (int i = 0; i < kMaxSheets; ++i) {
    // Slots that are empty or already have a view are skipped, so repeated calls make each window
    // only once.
    if (!table_->At(i) || views_.value(i)) continue;
    auto* view = new SheetWindow(*this, i);
    views_.insert(i, view);
    QMdiSubWindow* sub = main_.AddDocument(view);
    // The frame's own Close takes the platform's close keys, Ctrl+W among them, and with the
    // sheet's File > Close on Ctrl+W as well Qt runs neither; the frame keeps Ctrl+F4.
    for (QAction* action : sub->systemMenu()->actions())
      if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // At least 9000 by 5835 twips, and otherwise most of the frame, so a large screen shows
    // a large part of a benchmark matrix; a maximised sheet before it keeps this one maximised.
    const int dpi = sub->logicalDpiX();
    // The minimum is half of the least size used below.
    sub->setMinimumSize(TwipsToPixels(9000, dpi) / 2, TwipsToPixels(4096, dpi) / 2);
    if (!sub->isMaximized()) {
      const QSize area = main_.Area()->viewport()->size();
      const QSize least(TwipsToPixels(9000, dpi), TwipsToPixels(5835, dpi));
      // The window takes three quarters of the area but never less than the least size and never
      // more than the area: with an area of 1600 by 900, it gets 1200 by 675 unless the least size
      // is larger, and any overflow is cut back to the area.
      sub->resize(least.expandedTo(area * kSheetShareOfFrame).boundedTo(area));
      // The area placed it at its first, smaller size.
      main_.KeepInsideArea(sub);
    }
    // Activating makes this the table's active sheet and refreshes it before it is first shown.
    view->Activated();
    // Laid out at its final size, the sheet starts at its top-left corner.
    view->View()->horizontalScrollBar()->setValue(0);
    view->View()->verticalScrollBar()->setValue(0);
  }
}

SheetWindow::SheetWindow(SheetManager& manager, int index, QWidget* parent)
    : QWidget(parent), manager_(manager), index_(index) {
  // The slot index in the object name tells the windows apart, for example Form1_0 and Form1_1.
  setObjectName(QStringLiteral("Form1_%1").arg(index));
  edit_ = new QLineEdit(this);
  edit_->setObjectName("Text1");
  // The filter catches focus arriving in the edit box; see eventFilter.
  edit_->installEventFilter(this);
  grid_ = new GridView(this);
  grid_->setObjectName("Grid1");
  status_ = new QLabel(this);
  status_->setObjectName("Label1");
  progress_ = new QProgressBar(this);
  progress_->hide();
  calculator_ = new QPushButton(tr("C&alculator"), this);
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName("butClose");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(progress_, 1);
  bottom->addWidget(calculator_);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(edit_);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);

  Workbench& bench = manager_.Main().Bench();
  // The button closes the MDI subwindow, which goes through closeEvent like any other close.
  connect(close, &QPushButton::clicked, this, [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
  });
  connect(calculator_, &QPushButton::clicked, this,
          [this, &bench] { RunCalculator(bench, kSheetMessageTitle, &Model().Cells()); });
  calculator_->setVisible(bench.session.workspace.CalculatorFound);
  // The handler returns true when it consumed the key and false to leave it to the grid.
  grid_->keyHandler = [this](QKeyEvent* event) { return KeyOnGrid(event); };
  grid_->onSelect = [this](GridSelection s) {
    // Selections reported while Refresh rebuilds the grid are ignored, so redrawing does not click
    // or select in the model.
    if (refreshing_) return;
    // A single cell counts as a click and a range as a selection.
    if (s.top == s.bottom && s.left == s.right)
      Model().Click({s.top, s.left});
    else
      Model().Select(s);
    // setText does not emit textEdited, so this does not loop back into EditBoxChanged.
    edit_->setText(Q(Model().EditText()));
  };
  // textEdited fires only for the user's typing, not for the setText calls made here or in
  // Refresh.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Model().EditBoxChanged(text.toStdString());
    Refresh();
  });
  connect(manager_.Main().Area(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    // Every window hears every activation in the area and acts only on its own.
    if (sub && sub->widget() == this) Activated();
  });
  // The grid, not the edit box, takes the focus when the window comes up: focusing the
  // edit box saves an undo state.
  AddOutputCommands(grid_, bench, kSheetMessageTitle, [this] { return Model().Caption(); }, false);
  // Focus given to the window goes to the grid, and Tab moves from the grid to the edit box.
  setFocusProxy(grid_);
  setTabOrder(grid_, edit_);
  // Menus must exist before Refresh, which reads the undo, redo and freeze actions from actions_.
  BuildMenus();
  Refresh();
}

// The manager drops this slot's entry when the window is destroyed.
SheetWindow::~SheetWindow() { manager_.Forget(index_); }

// There must be a sheet at index_; callers after a possible close check At(index_) first.
Sheet& SheetWindow::Model() const { return *manager_.Table().At(index_); }

QAction* SheetWindow::Add(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
                          const std::function<void()>& run) {
  QAction* action = AddMenuItem(menu, name, caption, shortcut, [this, run] {
    run();
    // The command may have closed the sheet, as Close does, so Refresh runs only while the slot
    // still holds one.
    if (manager_.Table().At(index_)) Refresh();
  });
  actions_.insert(name, action);
  return action;
}

std::optional<std::pair<int, int>> SheetWindow::AskForm2(const Form2Request& request) {
  std::optional<std::pair<int, int>> numbers = manager_.dialogs.form2(request);
  // Cancel sets the shared flag; this caller reads and clears it at once.
  manager_.Main().Bench().session.workspace.DialogCancelled = false;
  return numbers;
}

void SheetWindow::ShowTotals() {
  const Sheet& sheet = Model();
  Grid table = SheetTotalsTable(sheet.Cells(), sheet.RowsFrozen(), sheet.ColsFrozen());
  const std::string balance = BalanceSummary(sheet.Cells(), sheet.RowsFrozen(), sheet.ColsFrozen());
  const std::string caption = "Totals of " + sheet.Caption();
  Sheet* totals = manager_.Table().NewSheet();
  // NewSheet gives null when every slot is in use; the totals are then dropped with a message.
  if (!totals) {
    manager_.Main().Bench().ui.Show("No more windows can be opened: close one to see the totals.",
                                    "Totals and Balance", MessageIcon::Information);
    return;
  }
  totals->ShowTable(std::move(table), caption);
  // SyncViews makes the window for the totals sheet, and the balance goes to the main status bar.
  manager_.SyncViews();
  manager_.Main().ShowStatus(Q(balance));
}

void SheetWindow::FillRecentMenu() {
  const RecentFileList& recent = manager_.Table().Recent();
  // Both the list's last index and the number of slots bound the loop.
  for (int i = 0; i <= recent.Last() && i < recentActions_.size(); ++i) {
    // The first entry reads "&1 " followed by the name, so its number is the item's mnemonic.
    recentActions_[i]->setText(QStringLiteral("&%1 ").arg(i + 1) + Q(recent.Item(i)));
    recentActions_[i]->setVisible(recent.ItemVisible(i));
  }
  recentSeparator_->setVisible(recent.SeparatorVisible());
}

void SheetWindow::Activated() {
  Workbench& bench = manager_.Main().Bench();
  manager_.Table().Activate(index_, *bench.settings);
  // The workspace limits follow the sheet that is currently active.
  bench.session.workspace.SpreadsheetMaxRows = Model().R();
  bench.session.workspace.SpreadsheetMaxCols = Model().C();
  FillRecentMenu();
  Refresh();
}

void SheetWindow::Refresh() {
  // The flag stays set until the end, so selection signals raised by the grid update are ignored.
  refreshing_ = true;
  const Sheet& sheet = Model();
  grid_->SetReadOnlyGrid(&sheet.Cells(), true, sheet.HeaderColumnWidth(), sheet.RowsFrozen(), sheet.ColsFrozen());
  setWindowTitle(Q(sheet.Caption()));
  status_->setText(Q(sheet.StatusText()));
  // While the user is typing in the edit box, its text is left alone.
  if (!edit_->hasFocus()) edit_->setText(Q(sheet.EditText()));
  actions_.value("mnuUndo")->setEnabled(sheet.UndoAvailable());
  actions_.value("mnuRedo")->setEnabled(sheet.RedoAvailable());
  actions_.value("mnuDisableUndo")->setChecked(sheet.UndoDisabled());
  actions_.value("mnuFreezeRows")->setChecked(sheet.RowsFrozen());
  actions_.value("mnuFreezeCols")->setChecked(sheet.ColsFrozen());
  actions_.value("mnuFreezeBoth")->setChecked(sheet.BothFrozen());
  refreshing_ = false;
}

bool SheetWindow::KeyOnGrid(QKeyEvent* event) {
  // Keys with Ctrl, Alt or Meta are left to the shortcuts.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  char key = 0;
  switch (event->key()) {
    case Qt::Key_Delete:
      Model().DeleteSelection();
      Refresh();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = '\r'; break;
    case Qt::Key_Backspace: key = '\b'; break;
    default: {
      const QString text = event->text();
      // Only one printable ASCII character, codes 32 to 126, goes to the model; arrows and other
      // keys fall back to the grid.
      if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() > 126) return false;
      key = static_cast<char>(text[0].unicode());
    }
  }
  // The model tells the window when a key has no effect, and the window answers with the system
  // beep.
  if (Model().KeyPress(key) == KeyEffect::Beep) QApplication::beep();
  Refresh();
  return true;
}

bool SheetWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only while the sheet still exists, since Model() dereferences the slot.
  if (watched == edit_ && event->type() == QEvent::FocusIn && manager_.Table().At(index_)) {
    Model().EditBoxFocused();
    // Queued, selectAll runs after the line edit's own focus handling, which would otherwise reset
    // the selection.
    QMetaObject::invokeMethod(edit_, &QLineEdit::selectAll, Qt::QueuedConnection);
  }
  // The event is not consumed, so the edit box still receives the focus.
  return QWidget::eventFilter(watched, event);
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  Workbench& bench = manager_.Main().Bench();
  // The table may refuse, for example when unsaved work is kept, and then the close is ignored and
  // the window stays.
  if (!manager_.Table().Close(index_, manager_.Main().Exiting())) {
    event->ignore();
    return;
  }
  // Deactivation follows only after an accepted close.
  manager_.Table().Deactivate(*bench.settings);
  event->accept();
}

}  // namespace parvane::gui
