/*
 * Builds the calibration window around a Calibration controller that holds the data and grids. The
 * window has a stack with one widget per calibration page, file labels, buttons, a help line and
 * menus. The income-tax page combines two exclusion grids, a functional-form list, a P/E ratio box
 * and a tax-rate grid. User commands go through Run, which drops them while Work is busy and then
 * calls Refresh to copy the controller's state back into the widgets. The refreshing_, pressing_
 * and working_ flags keep the widgets' own signals from going back to the controller as user
 * actions at those times. Grid keys, presses and selections reach the controller through per-grid
 * callbacks and eventFilter, with gridOf_ mapping each view to its CalibrationGridId.
 */
#include "gui/calibration_view.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui.h"
#include "gui/describe_dialog.h"
#include "gui/document_view_parts.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_keys.h"
#include "gui/grid_view.h"
#include "gui/workbench.h"
#include "results/text_pages.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each filter is a description and a pattern separated by "|", handed to AskOpenName and
// AskSaveName.
constexpr char kDataFilter[] = "Aggregated Data (*.cff)|*.cff";
constexpr char kAssumptionsFilter[] = "Assumptions (*.cal)|*.cal";
constexpr char kModelFilter[] = "Calibration (*.vzm)|*.vzm";
constexpr char kPrintingTitle[] = "Printing Parameters...";
/// Room a page's frame takes on each side of its table.
constexpr int kFrameAllowance = 16;

/// The printed pages of a table: its title on the first line, then the table laid out for
/// the page, the footer below every block.
std::vector<TextPage> PrintedPages(const PrintedCalibrationTable& printed, const PageMetrics& page) {
  // When the table yields no page, one page holding just the footer is made, so the title always
  // has a page to go on.
  std::vector<TextPage> pages = PrintTextTable(printed.table, printed.footer, page);
  if (pages.empty()) pages.push_back({{}, printed.footer});
  pages.front().lines.insert(pages.front().lines.begin(), printed.title);
  return pages;
}

}  // namespace

CalibrationView::CalibrationView(MainWindow& main, QWidget* parent)
    : WorkflowView(main.Bench().registry, WorkflowWindow::Calibration, parent),
      main_(main),
      bench_(main.Bench()),
      controller_(std::make_unique<Calibration>(main.Bench().session)),
      helpTracker_([this] { help_->setText(Q(controller_->HelpText(CalibrationControl::Background))); }) {
  setObjectName("Calibrate");
  pages_ = new QStackedWidget(this);
  // Page kIncomeTaxPage gets the combined page and every other page a single grid. The stack's
  // indices therefore equal the page numbers that Refresh passes to setCurrentIndex.
  for (int p = 0; p < kCalibrationPageCount; ++p) pages_->addWidget(p == kIncomeTaxPage ? BuildIncomeTaxPage() : BuildPage(p));

  dataLabel_ = OneLineLabel(this, "Label1");
  assumptionsLabel_ = OneLineLabel(this, "Label2");
  help_ = OneLineLabel(this, "Label3");
  // The file labels show their help on hover only, since they take no focus.
  Track(dataLabel_, CalibrationControl::DataLabel, false);
  Track(assumptionsLabel_, CalibrationControl::AssumptionsLabel, false);

  // The file labels beside the buttons; the help line below them has the whole width, as
  // its texts are long.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(pages_, 0, 0, 1, 2);
  layout->addWidget(dataLabel_, 1, 0);
  layout->addWidget(assumptionsLabel_, 2, 0);
  layout->addWidget(BuildButtons(), 1, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(help_, 3, 0, 1, 2);
  layout->setRowStretch(0, 1);
  layout->setColumnStretch(0, 1);

  // Escape goes through Run like any command, so it is ignored while Work is busy.
  CloseOnEscape(this, [this] { Run([this] { CloseWindow(); }); });
  BuildMenus();
  // Refresh must come after BuildMenus, because it enables actions_ entries and calibrateMenu_.
  Refresh();
}

// The controller goes before the child widgets: nothing they send while they are taken
// apart may reach it.
CalibrationView::~CalibrationView() {
  // Every grid's callbacks and its viewport filter into this object are dropped first. This holds
  // for grids of every page, not only the visible one.
  for (QObject* grid : gridOf_.keys()) {
    auto* view = static_cast<GridView*>(grid);
    view->onSelect = nullptr;
    view->keyHandler = nullptr;
    view->viewport()->removeEventFilter(this);
  }
  helpTracker_.Untrack(this);
  // These three widgets have signals connected to lambdas that call the controller. Disconnecting
  // them keeps those lambdas from running during teardown.
  for (QObject* sender : std::initializer_list<QObject*>{forms_, peText_, peScroll_}) sender->disconnect(this);
}

QWidget* CalibrationView::BuildPage(int page) {
  const CalibrationPageLayout& layout = PageLayout(page);
  // Made without a parent; pages_->addWidget takes ownership of the frame.
  auto* frame = new QGroupBox(Q(layout.frameCaption));
  frame->setObjectName(QStringLiteral("Frame1_%1").arg(page));
  auto* view = new GridView(frame);
  view->setObjectName(QStringLiteral("Grid1_%1").arg(page));
  view->SetFitRowHeadings(true);
  view->SetReadOnlyGrid(&controller_->PageGrid(page), false);
  // Slot p holds page p's grid, which FocusedGrid compares through PageView.
  pageViews_[static_cast<std::size_t>(page)] = view;
  Connect(view, CalibrationGridId::Page);
  // Page grids show their help on focus as well as on hover.
  Track(view, CalibrationControl::PageGrid, true);
  auto* box = new QVBoxLayout(frame);
  box->addWidget(view);
  return frame;
}

QWidget* CalibrationView::BuildIncomeTaxPage() {
  auto* frame = new QGroupBox(Q(PageLayout(kIncomeTaxPage).frameCaption));
  frame->setObjectName(QStringLiteral("Frame1_%1").arg(kIncomeTaxPage));

  // A small grid in a frame of its own, as tall as its two rows.
  auto exclusionFrame = [this, frame](const QString& caption, const Grid& grid, const char* name) {
    auto* group = new QGroupBox(caption, frame);
    auto* view = new GridView(group);
    view->setObjectName(name);
    view->SetReadOnlyGrid(&grid, false);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed height: the header, one row of the default size and the frame on both sides. For
    // example, a 24 header, a 20 row and a frame width of 1 give 46. With scroll bars off, nothing
    // covers a row.
    view->setFixedHeight(view->horizontalHeader()->sizeHint().height() + view->verticalHeader()->defaultSectionSize() +
                         2 * view->frameWidth());
    view->setFixedWidth(view->horizontalHeader()->length() + 2 * view->frameWidth());
    auto* box = new QVBoxLayout(group);
    box->addWidget(view);
    box->addStretch(1);
    return std::make_pair(group, view);
  };
  auto [federal, federalView] =
      exclusionFrame(tr("Exclusions from Fe&deral taxable income"), controller_->PageGrid(kIncomeTaxPage), "Grid1_3");
  // The federal exclusion grid is the page grid of kIncomeTaxPage, so Refresh and FocusedGrid
  // treat it like any other page's grid.
  pageViews_[kIncomeTaxPage] = federalView;
  Connect(federalView, CalibrationGridId::Page);
  Track(federalView, CalibrationControl::PageGrid, true);
  auto [state, stateView] = exclusionFrame(tr("Exclusions from &State taxable income"),
                                           controller_->Grid(CalibrationGridId::StateExclusions), "Grid3");
  stateExclusions_ = stateView;
  Connect(stateView, CalibrationGridId::StateExclusions);
  Track(stateView, CalibrationControl::StateExclusionGrid, false);

  // BuildPERatioBox sets peFrame_, which is added to the top row below.
  QWidget* formFrame = BuildFunctionalForms(frame);
  BuildPERatioBox(frame);

  taxRates_ = new GridView(frame);
  taxRates_->setObjectName("Grid2");
  taxRates_->SetFitRowHeadings(true);
  taxRates_->SetReadOnlyGrid(&controller_->Grid(CalibrationGridId::TaxRates), false);
  Connect(taxRates_, CalibrationGridId::TaxRates);
  Track(taxRates_, CalibrationControl::TaxRateGrid, false);

  auto* top = new QHBoxLayout;
  top->addWidget(federal);
  top->addWidget(state);
  top->addWidget(formFrame);
  top->addWidget(peFrame_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(frame);
  layout->addLayout(top);
  // The tax-rate grid takes all the page's spare height.
  layout->addWidget(taxRates_, 1);
  return frame;
}

QWidget* CalibrationView::BuildFunctionalForms(QWidget* parent) {
  auto* formFrame = new QGroupBox(tr("F&unctional form"), parent);
  forms_ = new QListWidget(formFrame);
  forms_->setObjectName("List1");
  // At most five text lines high.
  forms_->setMaximumHeight(forms_->fontMetrics().height() * 5);
  (new QVBoxLayout(formFrame))->addWidget(forms_);
  // The signal also fires when Refresh calls setCurrentRow, and with -1 when the list is cleared.
  // Only user changes reach the controller.
  connect(forms_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (refreshing_ || row < 0) return;
    Run([this, row] { controller_->SelectFunctionalForm(row); });
  });
  Track(formFrame, CalibrationControl::FunctionalForm, false);
  Track(forms_, CalibrationControl::FunctionalForm, false);
  return formFrame;
}

void CalibrationView::BuildPERatioBox(QWidget* parent) {
  peFrame_ = new QGroupBox(tr("P/E &ratio"), parent);
  peText_ = new QLineEdit(peFrame_);
  peText_->setObjectName("Text1");
  // Wide enough for eight digits.
  peText_->setMaximumWidth(peText_->fontMetrics().horizontalAdvance("00000000"));
  // eventFilter beeps at characters that Calibration::PERatioKeyAccepted refuses.
  peText_->installEventFilter(this);
  peScroll_ = new QScrollBar(Qt::Vertical, peFrame_);
  peScroll_->setObjectName("VScroll1");
  peScroll_->setRange(1, 100);
  peScroll_->setInvertedAppearance(true);  // the up arrow raises the ratio
  peScroll_->setFixedHeight(peText_->sizeHint().height() + 8);
  auto* peBox = new QHBoxLayout(peFrame_);
  peBox->addWidget(peText_);
  peBox->addWidget(peScroll_);
  peBox->addStretch(1);
  // textEdited fires only for user edits, so the text written by Refresh needs no guard.
  connect(peText_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Run([this, text] { controller_->SetPERatioText(text.toStdString()); });
  });
  // valueChanged also fires when Refresh calls setValue, hence the refreshing_ check.
  connect(peScroll_, &QScrollBar::valueChanged, this, [this](int value) {
    if (refreshing_) return;
    Run([this, value] { controller_->SetPERatioScroll(value); });
  });
  Track(peFrame_, CalibrationControl::PERatio, false);
  Track(peText_, CalibrationControl::PERatio, true);
}

QWidget* CalibrationView::BuildButtons() {
  auto* row = new QWidget(this);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  struct ButtonEntry {
    const char* name;
    const char* caption;
    CalibrationControl control;
    bool onFocus;
    std::function<void()> run;
  };
  // onFocus is false only for the calculator, which never takes focus and so shows its help on
  // hover alone.
  const ButtonEntry entries[] = {
      {"butBack", "&<<", CalibrationControl::BackButton, true, [this] { controller_->ShowPreviousPage(); }},
      {"butAhead", ">&>", CalibrationControl::AheadButton, true, [this] { controller_->ShowNextPage(); }},
      {"butCalc", "C&alculator", CalibrationControl::CalculatorButton, false, [this] { StartCalculator(); }},
      {"butPrint", "&Print", CalibrationControl::PrintButton, true, [this] { Print(); }},
      {"butClose", "Cl&ose", CalibrationControl::CloseButton, true, [this] { CloseWindow(); }},
  };
  for (const ButtonEntry& entry : entries) {
    // Each button's command runs through Run, so it is dropped while busy and followed by a
    // Refresh.
    QPushButton* button = AddCommandButton(row, box, entry.name, tr(entry.caption), [this, run = entry.run] { Run(run); });
    Track(button, entry.control, entry.onFocus);
    buttons_.insert(entry.name, button);
  }
  // The calculator takes the current cell of the grid that has the focus: clicking it must
  // leave the focus there.
  buttons_.value("butCalc")->setFocusPolicy(Qt::NoFocus);
  buttons_.value("butCalc")->setVisible(bench_.session.workspace.CalculatorFound);
  return row;
}

QPushButton* CalibrationView::Button(const QString& name) const { return buttons_.value(name); }

void CalibrationView::BuildMenus() {
  // Menu commands are wrapped in Run, just like the buttons.
  const CommandRunner run = [this](const std::function<void()>& command) { Run(command); };
  auto* file = new QMenu(tr("&File"), this);
  file->setObjectName("mnuFile");
  QMenu* open = file->addMenu(tr("&Open"));
  open->setObjectName("mnuOpen");
  AddCommands(open,
              {{"mnuOpenData", "Aggregated &Data...", "Ctrl+D", [this] { OpenData(); }},
               {"mnuOpenAssumptions", "&Assumptions...", "Ctrl+A", [this] { OpenAssumptions(); }}},
              run, actions_);
  QMenu* save = file->addMenu(tr("&Save"));
  save->setObjectName("mnuSave");
  AddCommands(save,
              {{"mnuSaveAssumptions", "Save Assumptions As...", "", [this] { SaveAssumptions(); }},
               {"mnuSaveModel", "Save &Calibrated Parameters As...", "", [this] { SaveCalibratedModel(); }}},
              run, actions_);
  AddPrinterSetupMenu(file, bench_, this, run, actions_);
  AddCommands(file,
              {{"mnuPrint", "&Print", "Ctrl+P", [this] { Print(); }},
               {"mnuClose", "&Close", "", [this] { CloseWindow(); }},
               {"mnuExit", "E&xit", "", [this] { main_.close(); }}},
              run, actions_);
  QMenu* edit = BuildEditMenu(run);
  calibrateMenu_ = new QMenu(tr("&Calibrate"), this);
  calibrateMenu_->setObjectName("mnuCalibrate");
  for (int p = 0; p < kCalibrationPageCount; ++p) {
    const QByteArray name = QStringLiteral("mnuPage_%1").arg(p).toLatin1();
    // Each page item is kept in actions_ under "mnuPage_" followed by its page number.
    actions_.insert(QString::fromLatin1(name), AddMenuItem(calibrateMenu_, name.constData(), Q(PageLayout(p).menuItem), "",
                                                           [this, p] { Run([this, p] { controller_->ShowPageFromMenu(p); }); }));
  }
  menus_ = {file, edit, calibrateMenu_, BuildHelpMenu(this, main_, run, actions_)};
}

// Copy, cut, paste and delete act on the grid with the focus.
QMenu* CalibrationView::BuildEditMenu(const CommandRunner& run) {
  auto* edit = new QMenu(tr("&Edit"), this);
  edit->setObjectName("mnuEdit");
  // Wraps an edit command so it runs only when a grid of the page on top has the focus. Otherwise
  // the command does nothing.
  auto onFocusedGrid = [this](const std::function<void(CalibrationGridId)>& command) {
    return [this, command] {
      if (const std::optional<CalibrationGridId> id = FocusedGrid()) command(*id);
    };
  };
  AddCommands(edit,
              {{"mnuCopy", "&Copy", "Ctrl+C",
                onFocusedGrid([this](CalibrationGridId id) { SetClipboardText(controller_->Copy(id)); })},
               {"mnuCut", "C&ut", "Ctrl+X",
                onFocusedGrid([this](CalibrationGridId id) { SetClipboardText(controller_->Cut(id)); })},
               {"mnuPaste", "&Paste", "Ctrl+V",
                onFocusedGrid([this](CalibrationGridId id) { controller_->Paste(id, ClipboardText().toStdString()); })},
               {"mnuDelete", "&Delete", "Del", onFocusedGrid([this](CalibrationGridId id) { controller_->Delete(id); })},
               {"mnuCalculator", "C&alculator", "F9", [this] { StartCalculator(); }}},
              run, actions_);
  actions_.value("mnuCalculator")->setVisible(bench_.session.workspace.CalculatorFound);
  return edit;
}

void CalibrationView::Connect(GridView* view, CalibrationGridId id) {
  // gridOf_ is the one map from view to id that FocusedGrid, eventFilter and the destructor rely
  // on.
  gridOf_.insert(view, id);
  // The income-tax page shows three grids at once: only the one with the focus shows its
  // selection in the highlight colour.
  QPalette palette = view->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::AlternateBase));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
  view->setPalette(palette);
  // Filtering the viewport is what brings mouse presses to eventFilter, where watched->parent() is
  // the grid.
  view->viewport()->installEventFilter(this);
  view->keyHandler = [this, id](QKeyEvent* event) { return KeyOnGrid(id, event); };
  view->onSelect = [this, id](GridSelection selection) { SelectionOnGrid(id, selection); };
}

void CalibrationView::Track(QWidget* widget, CalibrationControl control, bool onFocus) {
  helpTracker_.Track(this, widget, [this, control] { help_->setText(Q(controller_->HelpText(control))); }, onFocus);
}

// ---- commands ----

void CalibrationView::Run(const std::function<void()>& command) {
  // While Work is busy the command is dropped altogether, not queued.
  if (working_) return;
  command();
  if (controller_) Refresh();
}

void CalibrationView::Work(const std::function<void()>& work) {
  // working_ spans the whole work. The busy pointer ends before the flag clears. Work itself does
  // not refresh; its callers do.
  working_ = true;
  {
    const BusyPointer busy(bench_.ui);
    work();
  }
  working_ = false;
}

std::optional<QString> CalibrationView::AskOpenName(const QString& title, const char* filter,
                                                      const std::string& proposed) {
  return AskOpenFileName(bench_, this, title, filter, proposed);
}

std::optional<QString> CalibrationView::AskSaveName(const QString& title, const char* filter,
                                                      const std::string& proposed, const char* extension) {
  return AskSaveFileName(bench_, this, title, filter, proposed, extension);
}

void CalibrationView::OpenData() {
  // The data file last read, else the data folder.
  const Session& s = bench_.session;
  // The data file last read, or else the data folder when none has been read.
  const std::string& proposed = s.model.DataFileName.empty() ? s.workspace.DataFolder : s.model.DataFileName;
  const std::optional<QString> path = AskOpenName(tr("Open Data File As ..."), kDataFilter, proposed);
  if (!path) {
    // The first offer cancelled: an empty table 1. Later a cancel changes nothing.
    if (!controller_->DataLoaded()) controller_->ShowCalibrationPage(0);
    return;
  }
  // path is captured by reference; Work runs synchronously, so path is still alive.
  Work([this, &path] { controller_->OpenAggregatedData(path->toStdString()); });
  Refresh();
  // Fitted only after Refresh, once the loaded row names decide the table widths.
  FitToTables();
}

void CalibrationView::OpenAssumptions() {
  // Without data the command does nothing; Refresh also disables its menu item.
  if (!controller_->DataLoaded()) return;
  const std::optional<QString> path =
      AskOpenName(tr("Open Assumptions File As ..."), kAssumptionsFilter, controller_->ProposedAssumptionsPath());
  if (!path) return;
  Work([this, &path] { controller_->OpenAssumptions(path->toStdString()); });
}

void CalibrationView::SaveAssumptions() {
  // Each save first checks that the calibration is complete and stops if it is not.
  if (!controller_->CheckCalibrationComplete()) return;
  const std::optional<QString> path =
      AskSaveName(tr("Save Assumptions As ..."), kAssumptionsFilter, controller_->ProposedAssumptionsPath(), "cal");
  if (!path) return;
  Work([this, &path] { controller_->SaveAssumptions(path->toStdString()); });
}

void CalibrationView::SaveCalibratedModel() {
  if (!controller_->CheckCalibrationComplete()) return;
  const std::optional<QString> path =
      AskSaveName(tr("Save Calibrated File As ..."), kModelFilter, controller_->ProposedModelPath(), "vzm");
  if (!path) return;
  const std::optional<std::string> description = AskDescription(this, tr(kDescribeModelCaption), std::string());
  // Cancelling the description stops the save, even though a file name was chosen.
  if (!description) return;
  bool saved = false;
  Work([this, &path, &description, &saved] { saved = controller_->SaveCalibratedModel(path->toStdString(), *description); });
  // The status message appears only when the controller reports the file saved.
  if (saved) main_.ShowStatus(tr("The calibrated model is saved as %1").arg(*path));
}

void CalibrationView::Print() {
  // Cancelling the print dialog prints nothing.
  if (!bench_.dialogs.print(this, *bench_.printer)) return;
  // The table is taken from the controller before the busy section.
  const PrintedCalibrationTable printed = controller_->PrintCalibrationTable();
  Work([this, &printed] {
    // Pages are measured on the printer with the print font. A failure only shows a warning.
    if (!PaintPages(*bench_.printer, bench_.printFont, PrintedPages(printed, MeasurePage(*bench_.printer, bench_.printFont))))
      bench_.ui.Show("The printer could not print the document.", kPrintingTitle, MessageIcon::Warning);
  });
}

void CalibrationView::StartCalculator() {
  const std::optional<CalibrationGridId> id = FocusedGrid();
  // With no grid of the page on top holding the focus, the calculator gets no grid.
  RunCalculator(bench_, kCalibrationMessageTitle, id ? &controller_->Grid(*id) : nullptr);
}

// ---- grids ----

std::optional<CalibrationGridId> CalibrationView::FocusedGrid() const {
  // Walks up from the focus widget to this window; the first ancestor found in gridOf_ decides the
  // result. For example, a focused grid of page 2 while page 0 is on top gives nullopt.
  for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
    const auto found = gridOf_.constFind(w);
    if (found == gridOf_.constEnd()) continue;
    // Only the grids of the page on top take part.
    if (found.value() == CalibrationGridId::Page && w != PageView(controller_->CalibrationPage())) return std::nullopt;
    if (found.value() != CalibrationGridId::Page && controller_->CalibrationPage() != kIncomeTaxPage)
      return std::nullopt;
    return found.value();
  }
  return std::nullopt;
}

bool CalibrationView::KeyOnGrid(CalibrationGridId id, QKeyEvent* event) {
  // While Work is busy, keys on a grid are swallowed.
  if (working_) return true;
  // Keys with Ctrl, Alt or Meta are left for the view and the shortcuts.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (IsNavigationKey(event->key())) {
    controller_->NavigationKey(id);
    return false;  // the view moves the current cell; the move arrives as a selection
  }
  const char key = TypedCharacter(event);
  // No typed character means the key goes on to the view.
  if (!key) return false;
  switch (controller_->KeyPress(id, key)) {
    case KeyEffect::PassedOn: return false;
    case KeyEffect::Beep: QApplication::beep(); return true;
    case KeyEffect::Handled: Refresh(); return true;
  }
  // Reached only if KeyPress returns a value that none of the cases handle.
  return false;
}

// A press on a cell is a click for the controller; what the view then selects while the
// button is down (a drag) goes over as one selection when it is released.
bool CalibrationView::MouseOnGrid(GridView* view, CalibrationGridId id, QEvent* event) {
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Only the left button is handled; other buttons go on to the view.
  if (mouse->button() != Qt::LeftButton) return false;
  if (working_) return true;
  if (event->type() == QEvent::MouseButtonPress) {
    // A press outside every cell goes on to the view untouched.
    const std::optional<GridCell> cell = view->CellAt(mouse->position().toPoint());
    if (!cell) return false;
    // pressing_ makes SelectionOnGrid ignore the selections the view reports during the drag.
    pressing_ = true;
    if (controller_->Click(id, *cell) == KeyEffect::Beep) QApplication::beep();
    ScheduleRefresh();
  } else if (event->type() == QEvent::MouseButtonRelease && pressing_) {
    pressing_ = false;
    const std::optional<GridSelection> dragged = view->UserSelection();
    // Only a range of more than one cell is sent. A single cell was already handled by Click on
    // the press.
    if (dragged && (dragged->top != dragged->bottom || dragged->left != dragged->right))
      controller_->SelectByUser(id, *dragged);
    ScheduleRefresh();
  }
  // Returns false, so the view still handles the press and moves its current cell.
  return false;
}

void CalibrationView::SelectionOnGrid(CalibrationGridId id, GridSelection selection) {
  // Selections made by Refresh, by a drag still under way, by Work or while the controller is
  // loading are not user choices.
  if (refreshing_ || pressing_ || working_ || controller_->Loading()) return;
  // The view reports a move twice (current cell, then selection): calibrate once.
  if (selection == controller_->Grid(id).Selection()) return;
  controller_->SelectByUser(id, selection);
  ScheduleRefresh();
}

// The views are redrawn after the event that changed the selection has been handled, not
// inside it: a reset model in the middle of a mouse press loses the press.
void CalibrationView::ScheduleRefresh() {
  // Several requests within one event give one redraw.
  if (refreshPending_) return;
  refreshPending_ = true;
  // A zero-delay single shot runs once control returns to the event loop.
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    Refresh();
  });
}

// ---- drawing ----

void CalibrationView::Refresh() {
  // Keeps the list, scroll-bar and grid-selection signals raised during the redraw from going back
  // to the controller.
  refreshing_ = true;
  const Calibration& c = *controller_;
  setWindowTitle(Q(c.WindowCaption()));
  pages_->setCurrentIndex(c.CalibrationPage());
  for (GridView* view : pageViews_) view->Refresh();
  taxRates_->Refresh();
  stateExclusions_->Refresh();

  QStringList forms;
  for (const std::string& form : c.FunctionalForms()) forms << Q(form);
  QStringList shown;
  for (int i = 0; i < forms_->count(); ++i) shown << forms_->item(i)->text();
  // The form list is rebuilt only when its texts differ, so an unchanged list keeps its state.
  if (shown != forms) {
    forms_->clear();
    forms_->addItems(forms);
  }
  forms_->setCurrentRow(c.SelectedFunctionalForm());
  peFrame_->setVisible(c.PERatioBoxVisible());
  // The text is written only when it differs, so the caret stays put while the user types.
  if (peText_->text() != Q(c.PERatioText())) peText_->setText(Q(c.PERatioText()));
  peScroll_->setValue(c.PERatioScroll());

  dataLabel_->setText(Q(c.DataLabel()));
  assumptionsLabel_->setText(Q(c.AssumptionsLabel()));
  const bool loaded = c.DataLoaded();
  // Opening assumptions, the Calibrate menu and the paging buttons all need data loaded.
  actions_.value("mnuOpenAssumptions")->setEnabled(loaded);
  calibrateMenu_->setEnabled(loaded);
  buttons_.value("butBack")->setEnabled(loaded);
  buttons_.value("butAhead")->setEnabled(loaded);
  refreshing_ = false;
}

bool CalibrationView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == peText_ && type == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const char typed = TypedCharacter(key);
    // Return and keys without a character pass. Any other character the controller refuses is
    // swallowed with a beep.
    if (typed && typed != '\r' && !Calibration::PERatioKeyAccepted(typed)) {
      QApplication::beep();
      return true;
    }
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
    // The watched object is a viewport, and its parent is the grid registered in gridOf_.
    if (auto* view = qobject_cast<GridView*>(watched->parent()); view && gridOf_.contains(view))
      return MouseOnGrid(view, gridOf_.value(view), event);
  }
  // Every event reaches the help tracker before the base filter.
  helpTracker_.Filter(watched, event);
  return WorkflowView::eventFilter(watched, event);
}

// Opened centred in the frame, wide enough for every column of the widest table.
void CalibrationView::showEvent(QShowEvent* event) {
  WorkflowView::showEvent(event);
  QMdiSubWindow* sub = FirstShownSubWindow(this, sized_);
  // Sizing needs a sub-window from FirstShownSubWindow and is skipped when that window is
  // maximised.
  if (!sub || sub->isMaximized()) return;
  // As tall as the frame allows: a table of 126 industries needs every row it can get.
  const QSize area = sub->mdiArea()->viewport()->size();
  // Keeps the width and takes the area's full height, bounded by the area.
  sub->resize(QSize(sub->width(), area.height()).boundedTo(area));
  FitToTables();
  // Centred in the area. For example, an area of 1200x800 with a window of 900x800 puts it at
  // (150, 0).
  sub->move((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2);
}

// Grows the window (never shrinks it) until the widest table needs no scrolling across:
// the row names are only known once the data are loaded.
void CalibrationView::FitToTables() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || !sub->mdiArea() || sub->isMaximized()) return;
  int widest = taxRates_->FullWidth();
  for (const GridView* view : pageViews_) widest = std::max(widest, view->FullWidth());
  // The frames and margins around a table.
  const int around = sub->width() - width() + 2 * layout()->contentsMargins().left() + 2 * kFrameAllowance;
  // Never wider than the MDI viewport.
  const int wanted = std::min(widest + around, sub->mdiArea()->viewport()->width());
  if (wanted <= sub->width()) return;
  sub->resize(wanted, sub->height());
  const int room = sub->mdiArea()->viewport()->width() - wanted;
  // A window that would reach past the right edge moves left. For example, a viewport of 1200 and
  // a wanted width of 1000 leave room 200, so a window at x 300 moves to 100.
  if (sub->x() > room) sub->move(std::max(0, room / 2), sub->y());
}

void RegisterCalibrationView(MainWindow& main) {
  main.RegisterWorkflow(WorkflowWindow::Calibration, [&main](Workbench&) -> WorkflowView* {
    auto* view = new CalibrationView(main);
    // The open dialog comes once the window is on the screen.
    QMetaObject::invokeMethod(view, [view] { view->Action("mnuOpenData")->trigger(); }, Qt::QueuedConnection);
    return view;
  });
}

}  // namespace parvane::gui
