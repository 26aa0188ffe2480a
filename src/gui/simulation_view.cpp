/*
 * The Simulation window: a document window over the core Simulation controller that shows shock
 * tables in a read-only grid, with an option panel, a formula box, a file label, buttons, menus
 * and a help line. Each button and menu command goes through Run, which calls it and then redraws
 * every control from the controller with Refresh. Refresh sets refreshing_ so that the toggles and
 * selections it causes are not sent back to the controller. TakeBaseline copies the model when one
 * is read; Solve hands a further copy to the setup dialog and keeps that dialog's settings, and
 * SaveScenario writes from those copies. After a solve that ends with results, ShowResults is
 * emitted to open the results window.
 */
#include "gui/simulation_view.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "gui/document_view_parts.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_keys.h"
#include "gui/grid_view.h"
#include "gui/simulation_results_view.h"
#include "gui/simulation_setup_view.h"
#include "gui/workbench.h"
#include "model/model_file.h"
#include "simulation/scenario_writer.h"
#include "simulation/shock_table_catalogue.h"
#include "simulation/simulation.h"
#include "simulation/simulation_controls.h"

namespace parvane::gui {

namespace {

// Pairs of description and pattern separated by '|', used by both scenario dialogs.
constexpr char kScenarioFilter[] = "Scenario files (*.scn)|*.scn|All files (*)|*";

QString Q(const std::string& s) { return QString::fromStdString(s); }

/// The "&Shocks" menu's submenu at `path` below `root`, made on first use.
QMenu* SubMenu(QMenu* root, const std::vector<const char*>& path, QMap<QString, QMenu*>& made) {
  // Only the elements before the last become submenus, since the last one names the item itself.
  // The key is the whole joined path, so two submenus with the same name under different parents
  // stay apart, and `made` lets later items with the same prefix reuse them:
  // {"Fiscal","Taxes","Income"} makes or finds "/Fiscal" and "/Fiscal/Taxes" and returns the Taxes
  // menu. A one-element path returns `root`.
  QMenu* menu = root;
  QString key;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    key += QLatin1Char('/') + QString::fromUtf8(path[i]);
    QMenu*& sub = made[key];
    if (!sub) sub = menu->addMenu(QString::fromUtf8(path[i]));
    menu = sub;
  }
  return menu;
}

}  // namespace

// The controller is made before any control because the grid is bound to its table grid. Activate,
// TakeBaseline and Refresh come last, when every control that Refresh writes exists, so baseline_
// is set from construction on. With no tracked control, the help line shows the background help.
SimulationView::SimulationView(MainWindow& main, QWidget* parent)
    : WorkflowView(main.Bench().registry, WorkflowWindow::Simulation, parent),
      main_(main),
      bench_(main.Bench()),
      helpTracker_([this] { ShowHelp(kHelpBackground); }) {
  setObjectName("Simulate");
  ShockFileDialogs dialogs;
  // The core asks for file names through these callbacks, so its Open and Save As use this
  // window's dialogs.
  dialogs.open = [this](const std::string& proposed) {
    return AskOpenName(tr(kOpenFileTitle), kModelFileFilter, proposed);
  };
  dialogs.saveAs = [this](const std::string& proposed) {
    return AskSaveName(tr(kSaveFileAsTitle), kModelFileFilter, proposed, kModelFileExtension);
  };
  controller_ = std::make_unique<Simulation>(bench_.session, bench_.simulation, *bench_.settings, dialogs);

  BuildTableFrame();
  BuildOptionPanel();
  formula_ = new QLineEdit(this);
  formula_->setObjectName("Text1");
  Track(formula_, kHelpFormula, true);
  fileLabel_ = OneLineLabel(this, "Label2");
  help_ = OneLineLabel(this, "Label3");
  Track(fileLabel_, kHelpFileLabel, false);
  LayOut();
  // Escape closes through Run, which skips the redraw once the controller has closed.
  CloseOnEscape(this, [this] { Run([this] { CloseWindow(); }); });
  BuildMenus();
  controller_->Activate();
  TakeBaseline();
  Refresh();
}

void SimulationView::BuildTableFrame() {
  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame1");
  grid_ = new GridView(frame_);
  grid_->setObjectName("Grid1");
  grid_->SetFitRowHeadings(true);
  grid_->SetReadOnlyGrid(&controller_->TableGrid(), false);
  grid_->keyHandler = [this](QKeyEvent* event) { return KeyOnGrid(event); };
  // Selections made while Refresh redraws the grid, and selections equal to the controller's own,
  // are ignored, so only a change by the user reaches SelectByUser.
  grid_->onSelect = [this](GridSelection selection) {
    if (refreshing_ || selection == controller_->TableGrid().Selection()) return;
    controller_->SelectByUser(selection);
  };
  // Left clicks on the grid's cells are caught in eventFilter.
  grid_->viewport()->installEventFilter(this);
  (new QVBoxLayout(frame_))->addWidget(grid_);
  Track(grid_, kHelpGrid, true);
}

void SimulationView::BuildOptionPanel() {
  options_ = new QGroupBox(this);
  options_->setObjectName("Frame2");
  optionLabel_ = new QLabel(options_);
  optionLabel_->setObjectName("Label1");
  first_ = new QRadioButton(options_);
  first_->setObjectName("Option1");
  second_ = new QRadioButton(options_);
  second_->setObjectName("Option2");
  // The label's mnemonic moves the focus to the first option.
  optionLabel_->setBuddy(first_);
  auto* optionBox = new QVBoxLayout(options_);
  optionBox->addWidget(optionLabel_);
  optionBox->addWidget(first_);
  optionBox->addWidget(second_);
  optionBox->addStretch(1);
  // Checking either option toggles the second one, so this one connection covers both: `on` true
  // means the second option is chosen.
  connect(second_, &QRadioButton::toggled, this, [this](bool on) {
    if (!refreshing_) Run([this, on] { controller_->SelectOption(on); });
  });
  // The group box is tracked with the focus flag off; the options inside it are tracked with it
  // on.
  Track(options_, kHelpOptions, false);
  Track(first_, kHelpOptions, true);
  Track(second_, kHelpOptions, true);
}

// The table and the option panel; under them the formula box with "E&valuate", the file
// label, the buttons and the help line.
void SimulationView::LayOut() {
  auto* formulaRow = new QHBoxLayout;
  formulaRow->addWidget(formula_, 1);
  QPushButton* evaluate = AddCommandButton(this, formulaRow, "butEvaluate", tr("E&valuate"), [this] {
    Run([this] { controller_->Evaluate(formula_->text().toStdString()); });
  });
  Track(evaluate, kHelpEvaluate, true);
  // Buttons are kept by object name, as are the menu actions in actions_.
  buttons_.insert("butEvaluate", evaluate);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(frame_, 0, 0);
  layout->addWidget(options_, 0, 1, Qt::AlignTop);
  layout->addLayout(formulaRow, 1, 0, 1, 2);
  layout->addWidget(fileLabel_, 2, 0, 1, 2);
  layout->addWidget(BuildButtons(), 3, 0, 1, 2, Qt::AlignRight);
  layout->addWidget(help_, 4, 0, 1, 2);
  layout->setRowStretch(0, 1);
  layout->setColumnStretch(0, 1);
}

// The callbacks and the filter capture `this`. Members such as controller_ are destroyed right
// after this body, but the child widgets are destroyed later by the base class, so any selection,
// toggle or event they raise then must no longer reach this view.
SimulationView::~SimulationView() {
  grid_->onSelect = nullptr;
  grid_->keyHandler = nullptr;
  grid_->viewport()->removeEventFilter(this);
  helpTracker_.Untrack(this);
  second_->disconnect(this);
}

QWidget* SimulationView::BuildButtons() {
  auto* row = new QWidget(this);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  struct ButtonEntry {
    const char* name;
    const char* caption;
    int help;
    std::function<void()> run;
  };
  // Each entry's command runs through Run, so the window is redrawn after it.
  const ButtonEntry entries[] = {
      {"butBack", "&<<", kHelpPrevious, [this] { controller_->ShowPreviousTable(); }},
      {"butAhead", ">&>", kHelpNext, [this] { controller_->ShowNextTable(); }},
      {"butSaveGrid", "Save &Grid...", kHelpSaveGrid, [this] { SaveTable(); }},
      {"butPrint", "&Print", kHelpPrint, [this] { Print(); }},
      {"butSolve", "&Solve...", kHelpSolve, [this] { Solve(); }},
      {"butClose", "&Close", kHelpClose, [this] { CloseWindow(); }},
  };
  for (const ButtonEntry& entry : entries) {
    // The command is captured by copy because `entries` is a local array that ends with this
    // method.
    QPushButton* button = AddCommandButton(row, box, entry.name, tr(entry.caption), [this, run = entry.run] { Run(run); });
    Track(button, entry.help, true);
    buttons_.insert(entry.name, button);
  }
  return row;
}

void SimulationView::BuildMenus() {
  const CommandRunner run = [this](const std::function<void()>& command) { Run(command); };
  auto* file = new QMenu(tr("&File"), this);
  file->setObjectName("mnuFile");
  AddCommands(file,
              {{"mnuOpen", "&Open...", "Ctrl+O", [this] { if (controller_->OpenFile("")) TakeBaseline(); }},
               {"mnuSave", "&Save", "Ctrl+S", [this] { controller_->Save(); }},
               {"mnuSaveAs", "Save &As...", "Ctrl+A", [this] { controller_->SaveAs(); }},
               {nullptr, nullptr, nullptr, {}},
               {"mnuOpenScenario", "Open Sce&nario...", "", [this] { OpenScenario(); }},
               {"mnuSaveScenario", "Save Scenar&io...", "", [this] { SaveScenario(); }},
               {nullptr, nullptr, nullptr, {}}},
              run, actions_);
  AddPrinterSetupMenu(file, bench_, this, run, actions_);
  AddCommands(file,
              {{"mnuSaveGrid", "Save Grid...", "Ctrl+G", [this] { SaveTable(); }},
               // File > Print prints the table, as the Print button does.
               {"mnuPrint", "&Print", "Ctrl+P", [this] { Print(); }},
               {"mnuSolve", "Solve..", "", [this] { Solve(); }},
               {"mnuClose", "&Close", "", [this] { CloseWindow(); }},
               {"mnuExit", "E&xit", "", [this] { main_.close(); }}},
              run, actions_);
  AddRecentModels(file, run);

  auto* edit = new QMenu(tr("&Edit"), this);
  edit->setObjectName("mnuEdit");
  AddCommands(edit,
              {{"mnuCopy", "&Copy", "Ctrl+C", [this] { SetClipboardText(controller_->Copy()); }},
               {"mnuCut", "C&ut", "Ctrl+X", [this] { SetClipboardText(controller_->Cut()); }},
               {"mnuPaste", "&Paste", "Ctrl+V", [this] { controller_->Paste(ClipboardText().toStdString()); }},
               {"mnuDelete", "&Delete", "Del", [this] { Delete(); }}},
              run, actions_);
  // The menus in menu-bar order: File, Edit, Shocks, Help.
  menus_ = {file, edit, BuildShocksMenu(run), BuildHelpMenu(this, main_, run, actions_)};
}

// A separator and one hidden item a recent model, which Refresh names and shows.
void SimulationView::AddRecentModels(QMenu* file, const CommandRunner& run) {
  QAction* separator = file->addSeparator();
  separator->setObjectName("mnuRecentSeparator");
  recent_ << separator;
  // The loop runs to kRecentModelsLast inclusive. recent_ holds the separator at index 0 and item
  // i at index i + 1, the layout Refresh relies on.
  for (int i = 0; i <= kRecentModelsLast; ++i) {
    const QByteArray name = QStringLiteral("mnuRecent%1").arg(i).toLatin1();
    QAction* item = AddMenuItem(file, name.constData(), QString(), "", [run, this, i] {
      run([this, i] {
        // A recent model that fails to open keeps the old baseline.
        if (controller_->OpenRecentFile(i)) TakeBaseline();
      });
    });
    actions_.insert(QString::fromLatin1(name), item);
    recent_ << item;
  }
}

QMenu* SimulationView::BuildShocksMenu(const CommandRunner& run) {
  auto* shocks = new QMenu(tr("&Shocks"), this);
  shocks->setObjectName("mnuShocks");
  QMap<QString, QMenu*> made;
  int item = 0;
  // Items are named mnuShock_0, mnuShock_1 and so on in catalogue order; each item's caption is
  // the last element of its path.
  for (const ShockMenuItem& entry : ShockMenuItems()) {
    QMenu* menu = SubMenu(shocks, entry.path, made);
    const QByteArray name = QStringLiteral("mnuShock_%1").arg(item++).toLatin1();
    const int table = entry.table;
    actions_.insert(QString::fromLatin1(name), AddMenuItem(menu, name.constData(), QString::fromUtf8(entry.path.back()), "", [run, this, table] {
      run([this, table] { controller_->ShowTableFromMenu(table); });
    }));
  }
  return shocks;
}

void SimulationView::ShowHelp(int helpCode) {
  // The controller keeps the help text: the code is set there and the label reads the text back.
  controller_->Set_Label3(helpCode);
  help_->setText(Q(controller_->Label3()));
}

void SimulationView::Track(QWidget* widget, int helpCode, bool onFocus) {
  helpTracker_.Track(this, widget, [this, helpCode] { ShowHelp(helpCode); }, onFocus);
}

// ---- commands ----

void SimulationView::Run(const std::function<void()>& command) {
  // When the command closed the controller, no redraw follows.
  command();
  if (controller_->IsClosed()) return;
  Refresh();
}

void SimulationView::TakeBaseline() {
  // A copy of the model as read. The copy handed to the setup and the remembered settings are
  // dropped, so SaveScenario falls back to the live model's own description, tolerance and
  // instruments until the next solve or scenario.
  baseline_ = std::make_unique<ModelStore>(bench_.session.model);
  handedToSetup_.reset();
  setupSettings_.reset();
}

void SimulationView::OpenScenario() {
  const std::optional<std::string> path = AskOpenName(tr("Open Scenario ..."), kScenarioFilter, bench_.session.workspace.DataFolder);
  if (!path) return;
  Session& session = bench_.session;
  SimulationControls controls;
  // A scenario that cannot be read changes nothing.
  if (!ReadScenarioFile(session, *path, controls)) return;
  RunSettings settings;
  // The run settings are applied only if the controls were; ModelChanged is set either way, since
  // the controls may have changed the model before failing.
  const bool applied = ApplyControls(session, bench_.simulation, controls, settings) && ApplyRunSettings(session, settings);
  bench_.simulation.ModelChanged = true;
  controller_->Activate();  // the tables show what the scenario changed, also when it stopped half-way
  // Only a fully applied scenario replaces the remembered settings.
  if (applied) setupSettings_ = settings;
}

void SimulationView::SaveScenario() {
  controller_->Deactivate();  // the table shown is stored first
  const std::optional<std::string> path = AskSaveName(tr("Save Scenario As ..."), kScenarioFilter,
                                                      bench_.session.workspace.DataFolder + "CASE.SCN", "scn");
  if (!path) return;
  // The model as handed to the last setup when there was one, otherwise the live model.
  const ModelStore& current = handedToSetup_ ? *handedToSetup_ : bench_.session.model;
  RunSettings settings;
  // The settings of the last setup or scenario; without them they are built from the model's own
  // fields.
  if (setupSettings_) {
    settings = *setupSettings_;
  } else {
    settings.description = current.ModelDescription;
    settings.solver.tolerance = current.Tolerance;
    settings.instruments = ShowInstrumentChoices(current);
  }
  WriteScenarioFile(bench_.session, *path, ScenarioLines(*baseline_, current, settings));
}

std::optional<std::string> SimulationView::AskOpenName(const QString& title, const char* filter,
                                                         const std::string& proposed) {
  const std::optional<QString> name = AskOpenFileName(bench_, this, title, filter, proposed);
  if (!name) return std::nullopt;
  return name->toStdString();
}

std::optional<std::string> SimulationView::AskSaveName(const QString& title, const char* filter,
                                                         const std::string& proposed, const char* extension) {
  const std::optional<QString> name = AskSaveFileName(bench_, this, title, filter, proposed, extension);
  if (!name) return std::nullopt;
  return name->toStdString();
}

void SimulationView::SaveTable() {
  SaveGridAs(bench_, kSimulationMessageTitle, this, controller_->TableGrid(), Q(controller_->SaveGridTitle()));
}

void SimulationView::Print() {
  // A cancelled print dialog prints nothing. The pages are measured with the printer and print
  // font before the controller lays out the table.
  if (!bench_.dialogs.print(this, *bench_.printer)) return;
  if (!PaintPages(*bench_.printer, bench_.printFont,
                  controller_->PrintTable(MeasurePage(*bench_.printer, bench_.printFont))))
    bench_.ui.Show("The printer could not print the document.", "Printing Grid...", MessageIcon::Warning);
}

// Del empties the selected cells from anywhere in the window, but in the formula box it is
// the box's own key.
void SimulationView::Delete() {
  if (formula_->hasFocus()) {
    formula_->del();
    return;
  }
  controller_->Delete();
}

void SimulationView::Solve() {
  // The controller can refuse the solve, and then no setup dialog opens.
  if (!controller_->Solve()) return;
  SimulationSetupView setup(main_, this);
  // A dynamic run reports its output file while it runs; repaint draws the label at once, without
  // waiting for the event loop.
  setup.Setup().dynamicObserver.showFile = [this](const std::string& path) {
    controller_->SetLabel2(path);
    fileLabel_->setText(Q(path));
    fileLabel_->repaint();
  };
  // The method chosen last (in the setup or by a scenario) is offered again.
  if (setupSettings_) setup.Setup().settings.solver.method = setupSettings_->solver.method;
  // The copy is taken before Exec and stored after it, so it holds the model as the setup received
  // it, whatever the run changed.
  auto handed = std::make_unique<ModelStore>(bench_.session.model);
  const SetupRunEnd end = setup.Exec();
  handedToSetup_ = std::move(handed);
  // The settings are kept however the dialog ended, and the next solve offers their method again.
  setupSettings_ = setup.Setup().settings;
  if (end == SetupRunEnd::ShowSimulation) TakeBaseline();  // read again for the scenario's policy
  controller_->Activate();  // a solution or a model read again shows in the table
  // Only a run that ends with results goes on: the help line then shows how it was solved, and the
  // results window is asked for.
  if (end != SetupRunEnd::ShowResults) return;
  Refresh();
  help_->setText(SolvedByText(setup.Setup().lastSolve));
  emit ShowResults(Q(bench_.simulation.OutputFileName));
}

// ---- grid ----

bool SimulationView::KeyOnGrid(QKeyEvent* event) {
  // Keys with Ctrl, Alt or Meta are left to the grid and the menus.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (IsNavigationKey(event->key())) {
    controller_->NavigationKey();
    return false;  // the view moves the current cell; the move arrives as a selection
  }
  // A key that types no character returns 0 and is left to the grid.
  const char key = TypedCharacter(event);
  if (!key) return false;
  // Passed on leaves the key to the grid; Beep swallows it; Handled means the controller changed
  // the table, so it is redrawn.
  switch (controller_->KeyPress(key)) {
    case KeyEffect::PassedOn: return false;
    case KeyEffect::Beep: QApplication::beep(); return true;
    case KeyEffect::Handled: Refresh(); return true;
  }
  return false;
}

// ---- drawing ----

void SimulationView::Refresh() {
  // Set for the whole redraw so that the selection and toggle handlers ignore what it causes.
  refreshing_ = true;
  const Simulation& c = *controller_;
  setWindowTitle(tr(kSimulationCaption));
  frame_->setTitle(Q(c.FrameCaption()));
  grid_->Refresh();
  const ShockOptionPanel panel = c.OptionPanel();
  options_->setVisible(panel.visible);
  optionLabel_->setText(Q(panel.label));
  first_->setText(Q(panel.first));
  second_->setText(Q(panel.second));
  (panel.secondSelected ? second_ : first_)->setChecked(true);
  fileLabel_->setText(Q(c.Label2()));
  // The window is fitted only when a different table is shown.
  if (shownTable_ != c.ShockTable()) {
    shownTable_ = c.ShockTable();
    FitToTable();
  }
  const RecentFileList& recent = c.RecentFiles();
  // Item i sits at recent_ index i + 1 and is captioned "&1 name", "&2 name" and so on, so its
  // number is its mnemonic.
  recent_.front()->setVisible(recent.SeparatorVisible());
  for (int i = 0; i <= recent.Last(); ++i) {
    QAction* action = recent_.at(i + 1);
    action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(Q(recent.Item(i))));
    action->setVisible(recent.ItemVisible(i));
  }
  refreshing_ = false;
}

bool SimulationView::QueryClose() {
  // The controller may refuse to close; the window then stays open and is redrawn.
  if (!controller_->RequestClose()) {
    Refresh();
    return false;
  }
  return true;
}

void SimulationView::Reactivated() {
  // Set again so that the next loss of the focus deactivates the controller once more.
  active_ = true;
  controller_->Activate();
  Refresh();
}

bool SimulationView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == grid_->viewport() && type == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A left click on a cell is passed to the controller; false lets the grid handle the press as
    // well, so the current cell still moves.
    if (mouse->button() == Qt::LeftButton) {
      if (const std::optional<GridCell> cell = grid_->CellAt(mouse->position().toPoint())) controller_->Click(*cell);
    }
    return false;
  }
  // Other events first update the help line.
  helpTracker_.Filter(watched, event);
  return WorkflowView::eventFilter(watched, event);
}

void SimulationView::showEvent(QShowEvent* event) {
  WorkflowView::showEvent(event);
  QMdiSubWindow* sub = FirstShownSubWindow(this, watchingActivation_);
  if (!sub) return;
  // At least 7100 by 6500 twips, within the frame, centred.
  const int dpi = logicalDpiX();
  const QSize area = sub->mdiArea()->viewport()->size();
  const QSize wanted(std::max(sub->width(), TwipsToPixels(7100, dpi)),
                     std::max({sub->height(), TwipsToPixels(6500, dpi), sub->height() - height() + fontMetrics().height() * 32}));
  sub->resize(wanted.boundedTo(area));
  FitToTable();
  // Centred in the area, never past its top or left edge.
  sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
  // Losing the focus to another document window stores the table and checks the model.
  connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
    // This ignores no active window, this window itself and a window already deactivated, so
    // Deactivate runs once each time the focus leaves.
    if (!active || active == sub || !active_ || controller_->IsClosed()) return;
    active_ = false;
    controller_->Deactivate();
  });
}

// Grows the window (never shrinks it, never past the frame) until the table shown needs no
// scrolling across.
void SimulationView::FitToTable() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || !sub->mdiArea()) return;
  // Everything in the subwindow outside the grid, plus room for a vertical scroll bar: a 600-pixel
  // window around a 560-pixel grid with a 16-pixel bar gives 56, so a table 700 wide wants 756,
  // capped at the area's width.
  const int around = sub->width() - grid_->width() + grid_->verticalScrollBar()->sizeHint().width();
  const int wanted = std::min(grid_->FullWidth() + around, sub->mdiArea()->viewport()->width());
  if (wanted <= sub->width()) return;
  sub->resize(wanted, sub->height());
  // When the wider window now runs past the area's right edge, it is moved to the centre.
  const int room = sub->mdiArea()->viewport()->width() - wanted;
  if (sub->x() > room) sub->move(std::max(0, room / 2), sub->y());
}

void RegisterSimulationView(MainWindow& main) {
  main.RegisterWorkflow(WorkflowWindow::Simulation, [&main](Workbench& bench) -> WorkflowView* {
    Session& session = bench.session;
    // The proposed name is the open model's file, or the data folder when no model is open.
    const std::optional<QStringList> names = bench.dialogs.openFileNames(
        &main, QObject::tr(kOpenFileTitle), QtFilter(kModelFileFilter), Q(session.model.ModelFileName.empty()
                                                                              ? session.workspace.DataFolder
                                                                              : session.model.ModelFileName),
        false);
    // A cancelled dialog, no file chosen, or a model that cannot be read opens no window.
    if (!names || names->isEmpty()) return nullptr;
    if (!ReadModelFile(session, names->first().toStdString())) return nullptr;
    // A freshly read model counts as unchanged.
    bench.simulation.ModelChanged = false;
    auto* view = new SimulationView(main);
    // Queued: the results window closes this one, which must first leave its own handler.
    QObject::connect(
        view, &SimulationView::ShowResults, &main, [&main](const QString& path) { ShowSimulationResultsView(main, path); },
        Qt::QueuedConnection);
    return view;
  });
}

}  // namespace parvane::gui
