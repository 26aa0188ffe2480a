/*
 * Implements the Simulation Setup dialog on top of the SimulationSetup core object. TakeControls
 * copies the widgets into setup_ before core calls that need their values. Refresh writes the core
 * state back into every widget under refreshing_, so that those programmatic changes do not run
 * the handlers again. Exec loads and activates the setup, runs the dialog and returns end_, which
 * PressOk and reject set. A solve goes from PressOk into the core, which calls Drive; Drive runs
 * the step work through RunWorkWithButton on the OK button and passes each progress report to
 * ShowProgress. An event filter turns hover and focus on tracked controls into help on the status
 * line.
 */
#include "gui/simulation_setup_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "common/numbers.h"
#include "gui/dynamic_setup_view.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/main_window.h"
#include "gui/step_runner.h"
#include "gui/workbench.h"
#include "simulation/dynamic_run.h"
#include "shell/workflow.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr char kFormNotPrinted[] = "The form could not be printed";

/// The method choices in the order the box lists them.
constexpr std::array<SolveMethod, 3> kMethods = {SolveMethod::kAuto, SolveMethod::kNewton, SolveMethod::kStandard};
constexpr std::array<const char*, 3> kMethodCaptions = {"Automatic", "Newton-type", "Standard iteration"};

// Gives the position of method in kMethods; a method not listed falls back to 0, Automatic.
int MethodIndex(SolveMethod method) {
  for (std::size_t i = 0; i < kMethods.size(); ++i)
    if (kMethods[i] == method) return static_cast<int>(i);
  return 0;
}

/// "12 s" or "3 min 5 s".
QString Duration(double seconds) {
  // The seconds are rounded to the nearest whole second first: 59.6 becomes 60 and reads "1 min 0
  // s", and 185 reads "3 min 5 s".
  const auto whole = static_cast<long long>(std::llround(seconds));
  if (whole < 60) return QStringLiteral("%1 s").arg(whole);
  return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60);
}

}  // namespace

QString SolvedByText(const SolverSummary& summary) {
  // Any method other than Newton-type, Automatic included, reads as the standard iteration. The
  // pass count is singular only for exactly 1, and the tolerance text from Str is trimmed of
  // padding.
  const QString method = summary.method == SolveMethod::kNewton ? QObject::tr("the Newton-type method")
                                                                : QObject::tr("the standard iteration");
  const QString passes = summary.passes == 1 ? QObject::tr("1 pass") : QObject::tr("%1 passes").arg(summary.passes);
  return QObject::tr("Solved by %1 in %2 at tolerance %3").arg(method, passes, Q(Str(summary.toleranceReached)).trimmed());
}

SimulationSetupView::SimulationSetupView(MainWindow& main, QWidget* parent)
    : QDialog(parent), main_(main), bench_(main.Bench()), setup_(main.Bench().session, main.Bench().simulation) {
  setObjectName("SimSetup");
  setWindowTitle(Q(std::string(WorkflowCaption(WorkflowWindow::SimSetup))));
  auto* layout = new QGridLayout(this);
  // The instrument frame fills column 0 down through row 3. Column 1 holds tolerance, model type,
  // description and the progress bar. The buttons and the status line span both columns below
  // them, and only column 1 stretches.
  layout->addWidget(BuildInstruments(), 0, 0, 4, 1);
  layout->addWidget(BuildTolerance(), 0, 1);
  layout->addWidget(BuildModelType(), 1, 1);
  layout->addWidget(BuildDescription(), 2, 1);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar1");
  progress_->setRange(0, 100);
  progress_->hide();
  layout->addWidget(progress_, 3, 1, Qt::AlignBottom);
  layout->addWidget(BuildButtons(), 4, 0, 1, 2);
  status_ = new QLabel(this);
  status_->setObjectName("Label1");
  status_->setTextFormat(Qt::PlainText);
  // A minimum width of 1 lets the layout make the label narrower than its text, so a long status
  // message does not widen the dialog.
  status_->setMinimumWidth(1);
  layout->addWidget(status_, 5, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  BuildMenus();
}

QGroupBox* SimulationSetupView::BuildInstruments() {
  auto* frame = new QGroupBox(tr("Select Tax &Instruments       Federal     State && Local"), this);
  frame->setObjectName("Frame4");
  auto* grid = new QGridLayout(frame);
  grid->setVerticalSpacing(2);
  // The boxes stand under their governments' names, not at the frame's far edge.
  const QStringList governments = {tr("Federal"), tr("State & Local")};
  for (int g = 0; g < 2; ++g) grid->addWidget(new QLabel(governments[g], frame), 0, g + 1, Qt::AlignHCenter);
  for (int row = 0; row < kInstrumentRows; ++row) {
    auto* label = new QLabel(frame);
    label->setObjectName(QStringLiteral("Label3_%1").arg(row));
    rowLabels_[row] = label;
    // Every row label is tracked under the same key, so the status help is the same for all rows;
    // likewise each column of boxes shares one key.
    Track(label, "Label3");
    grid->addWidget(label, row + 1, 0);
    for (int g = 0; g < 2; ++g) {
      auto* box = new QCheckBox(frame);
      box->setObjectName(QStringLiteral("Check%1_%2").arg(g + 1).arg(row));
      Track(box, g == 0 ? "Check1" : "Check2");
      boxes_[g][row] = box;
      grid->addWidget(box, row + 1, g + 1, Qt::AlignHCenter);
    }
  }
  grid->setColumnStretch(3, 1);
  // The frame gets the filter without being tracked, so entering it clears the status line instead
  // of showing help.
  frame->installEventFilter(this);
  return frame;
}

QWidget* SimulationSetupView::BuildTolerance() {
  auto* frame = new QGroupBox(tr("Error &Tolerance"), this);
  frame->setObjectName("Frame5");
  tolerance_ = new QLineEdit(frame);
  tolerance_->setObjectName("Text3");
  Track(tolerance_, "Text3");
  scroll_ = new QScrollBar(Qt::Horizontal, frame);
  scroll_->setObjectName("HScroll1");
  // The scroll bar has seven positions, 0 to 6; Refresh sets the position from setup_.Scroll, and
  // user moves go to ScrollChanged.
  scroll_->setRange(0, 6);
  scroll_->setPageStep(1);
  method_ = new QComboBox(frame);
  method_->setObjectName("Method");
  for (const char* caption : kMethodCaptions) method_->addItem(tr(caption));
  auto* methodLabel = new QLabel(tr("&Method:"), frame);
  methodLabel->setBuddy(method_);
  auto* box = new QGridLayout(frame);
  box->addWidget(tolerance_, 0, 0);
  box->addWidget(scroll_, 0, 1);
  box->addWidget(methodLabel, 1, 0);
  box->addWidget(method_, 1, 1);
  solvedBy_ = new QLabel(frame);
  solvedBy_->setObjectName("SolvedBy");
  solvedBy_->setTextFormat(Qt::PlainText);
  solvedBy_->setWordWrap(true);
  box->addWidget(solvedBy_, 2, 0, 1, 2);
  box->setColumnStretch(1, 1);
  // textEdited fires only for user edits, not for setText, so Refresh writing the box does not
  // come back here and no refreshing_ check is needed.
  connect(tolerance_, &QLineEdit::textEdited, this, [this](const QString& text) {
    setup_.toleranceText = text.toStdString();
    setup_.ToleranceTextChanged();
    Refresh();
  });
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    // valueChanged also fires when Refresh calls setValue; the refreshing_ check keeps that from
    // being taken for a user move.
    if (refreshing_) return;
    setup_.toleranceText = tolerance_->text().toStdString();
    setup_.ScrollChanged(value);
    Refresh();
  });
  return frame;
}

QWidget* SimulationSetupView::BuildModelType() {
  typeFrame_ = new QGroupBox(tr("Model Type"), this);
  typeFrame_->setObjectName("Frame6");
  static_ = new QRadioButton(tr("&Static"), typeFrame_);
  static_->setObjectName("Option3_0");
  dynamic_ = new QRadioButton(tr("&Dynamic"), typeFrame_);
  dynamic_->setObjectName("Option3_1");
  auto* box = new QHBoxLayout(typeFrame_);
  box->addWidget(static_);
  box->addWidget(dynamic_);
  box->addStretch(1);
  Track(typeFrame_, "Frame6");
  Track(static_, "Option3");
  Track(dynamic_, "Option3");
  // toggled fires for both buttons when one of them is checked, so only the newly checked one
  // acts. TakeControls first, so that edits not yet taken are carried into the core before it
  // switches the model type.
  connect(static_, &QRadioButton::toggled, this, [this](bool on) {
    if (refreshing_ || !on) return;
    TakeControls();
    setup_.ChooseStatic();
    Refresh();
  });
  connect(dynamic_, &QRadioButton::toggled, this, [this](bool on) {
    if (refreshing_ || !on) return;
    TakeControls();
    setup_.ChooseDynamic();
    Refresh();
  });
  return typeFrame_;
}

QWidget* SimulationSetupView::BuildDescription() {
  auto* column = new QWidget(this);
  auto* box = new QVBoxLayout(column);
  box->setContentsMargins(0, 0, 0, 0);
  describeFrame_ = new QGroupBox(tr("Describe the si&mulation case"), column);
  describeFrame_->setObjectName("Frame1");
  description_ = new QLineEdit(describeFrame_);
  description_->setObjectName("Text1");
  Track(description_, "Text1");
  (new QVBoxLayout(describeFrame_))->addWidget(description_);
  outputFrame_ = new QGroupBox(tr("Se&lect an output file"), column);
  outputFrame_->setObjectName("Frame3");
  output_ = new QLineEdit(outputFrame_);
  output_->setObjectName("Text2");
  Track(output_, "Text2");
  browse_ = new QPushButton(tr("&Browse"), outputFrame_);
  browse_->setObjectName("butBrowse");
  // Browse is not auto-default, so it does not take over Enter when it has focus; Enter stays with
  // OK, the default button.
  browse_->setAutoDefault(false);
  Track(browse_, "butBrowse");
  connect(browse_, &QPushButton::clicked, this, [this] {
    TakeControls();
    // A cancelled or empty save dialog gives nothing. A name without a suffix gets the request's
    // default extension, e.g. "case1" with extension "x" becomes "case1.x".
    setup_.Browse([this](const SaveDialogRequest& request) -> std::optional<std::string> {
      std::optional<QString> name =
          bench_.dialogs.saveFileName(this, tr(request.title.c_str()), QtFilter(request.filter), Q(request.initialName));
      if (!name || name->isEmpty()) return std::nullopt;
      if (QFileInfo(*name).suffix().isEmpty()) *name += QLatin1Char('.') + Q(request.defaultExtension);
      return name->toStdString();
    });
    Refresh();
  });
  auto* row = new QHBoxLayout(outputFrame_);
  row->addWidget(output_, 1);
  row->addWidget(browse_);
  box->addWidget(describeFrame_);
  box->addWidget(outputFrame_);
  return column;
}

QWidget* SimulationSetupView::BuildButtons() {
  auto* row = new QWidget(this);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->addStretch(1);
  ok_ = new QPushButton(tr("&OK"), row);
  ok_->setObjectName("butOKSetup");
  ok_->setDefault(true);
  cancel_ = new QPushButton(tr("&Cancel"), row);
  cancel_->setObjectName("butCancelSetup");
  print_ = new QPushButton(tr("&Print"), row);
  print_->setObjectName("butPrintSetup");
  for (QPushButton* button : {ok_, cancel_, print_}) {
    // A button's help key is its own object name.
    Track(button, button->objectName().toLatin1().constData());
    box->addWidget(button);
  }
  connect(ok_, &QPushButton::clicked, this, [this] { PressOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(print_, &QPushButton::clicked, this, [this] { Print(); });
  return row;
}

void SimulationSetupView::BuildMenus() {
  auto* bar = new QMenuBar(this);
  auto* file = bar->addMenu(tr("&File"));
  file->setObjectName("mnuFile");
  QMenu* printer = file->addMenu(tr("Printer Setup"));
  AddMenuItem(printer, "mnuSelectPrinter", tr("&Select Printer..."), {}, [this] { SelectPrinter(bench_, this); });
  AddMenuItem(printer, "mnuSelectFont", tr("Select &Font..."), {}, [this] { SelectPrintFont(bench_, this); });
  AddMenuItem(file, "mnuPrint", tr("&Print"), "Ctrl+P", [this] { Print(); });
  AddMenuItem(file, "mnuSolve", tr("&Solve"), {}, [this] { PressOk(); });
  AddMenuItem(file, "mnuCancel", tr("&Cancel"), {}, [this] { reject(); });
  AddMenuItem(file, "mnuExit", tr("E&xit"), {}, [this] {
    reject();
    main_.close();
  });
  auto* help = bar->addMenu(tr("&Help"));
  help->setObjectName("mnuHelp");
  AddMenuItem(help, "mnuContents", tr("&Contents"), "Ctrl+F1", [this] { main_.Execute(MenuCommand::HelpContents); })
      ->setVisible(bench_.session.workspace.HelpFound);
  AddMenuItem(help, "mnuAbout", tr("&About"), {}, [this] { main_.Execute(MenuCommand::About); });
  // QDialog has no menu bar of its own, so the bar goes into the grid layout the constructor made;
  // BuildMenus must run after that layout exists.
  layout()->setMenuBar(bar);
}

void SimulationSetupView::Track(QWidget* widget, const char* control) {
  tracked_.insert(widget, QString::fromLatin1(control));
  widget->installEventFilter(this);
}

QPushButton* SimulationSetupView::Button(const QString& name) const {
  // Looks among OK, Cancel, Print and Browse by object name; any other name gives nullptr.
  for (QPushButton* button : {ok_, cancel_, print_, browse_})
    if (button->objectName() == name) return button;
  return nullptr;
}

SetupRunEnd SimulationSetupView::Exec() {
  // Load comes before Activate. The method box is set from the loaded settings, and Refresh fills
  // every widget before exec shows the dialog. end_ is set by PressOk or reject while exec runs.
  setup_.Load();
  setup_.Activate();
  method_->setCurrentIndex(MethodIndex(setup_.settings.solver.method));
  Refresh();
  exec();
  return end_;
}

void SimulationSetupView::Refresh() {
  refreshing_ = true;
  const SimulationSetup& s = setup_;
  const ModelStore& m = bench_.session.model;
  for (int row = 0; row < kInstrumentRows; ++row) {
    // Each "&&" in the core's row label becomes a single "&" here, e.g. "A && B" shows as "A & B".
    rowLabels_[row]->setText(Q(InstrumentRowFor(m, row).label).replace("&&", "&"));
    for (int g = 0; g < 2; ++g) {
      const InstrumentBox& box = s.settings.instruments[g][row];
      boxes_[g][row]->setEnabled(box.enabled);
      boxes_[g][row]->setChecked(box.checked);
    }
  }
  // The box is written only when its text differs from the core's, so the cursor and selection
  // survive while the user types.
  if (tolerance_->text().toStdString() != s.toleranceText) tolerance_->setText(Q(s.toleranceText));
  scroll_->setValue(s.Scroll());
  (s.StaticChosen() ? static_ : dynamic_)->setChecked(true);
  typeFrame_->setEnabled(s.modelTypeEnabled);
  describeFrame_->setEnabled(s.describeEnabled);
  outputFrame_->setEnabled(s.outputEnabled);
  if (description_->text().toStdString() != s.settings.description) {
    description_->setText(Q(s.settings.description));
    // A new description shows its start, while a new output name shows its end, where the file
    // name is.
    description_->setCursorPosition(0);
  }
  if (output_->text().toStdString() != s.settings.outputFileName) {
    output_->setText(Q(s.settings.outputFileName));
    output_->end(false);
  }
  ok_->setText(Q(s.okCaption));
  ShowLastSolve();
  progress_->setVisible(s.progressVisible);
  refreshing_ = false;
}

void SimulationSetupView::TakeControls() {
  RunSettings& settings = setup_.settings;
  settings.description = description_->text().toStdString();
  setup_.toleranceText = tolerance_->text().toStdString();
  settings.outputFileName = output_->text().toStdString();
  // currentIndex is -1 for an empty box; clamping it to 0 keeps the kMethods index in range.
  settings.solver.method = kMethods[static_cast<std::size_t>(std::max(0, method_->currentIndex()))];
  for (int g = 0; g < 2; ++g)
    for (int row = 0; row < kInstrumentRows; ++row) settings.instruments[g][row].checked = boxes_[g][row]->isChecked();
}

void SimulationSetupView::PressOk() {
  TakeControls();
  // The dynamic setup dialog runs modally when the core asks for it, and counts as confirmed only
  // when accepted.
  const DynamicSetupRunner dynamicDialog = [this](DynamicSetup& dialog) {
    DynamicSetupView window(dialog, bench_, this);
    return window.exec() == QDialog::Accepted;
  };
  // running_ stays set for the whole run, so hover and focus help cannot overwrite the progress
  // text in the status line.
  running_ = true;
  end_ = setup_.Ok(dynamicDialog, [this](StepWork& work) { Drive(work); });
  running_ = false;
  // ShowProgress puts the stage into the window title, so the caption is restored after the run.
  setWindowTitle(Q(std::string(WorkflowCaption(WorkflowWindow::SimSetup))));
  Refresh();
  if (end_ == SetupRunEnd::StayOpen) {
    // The core names the field it refused: the tolerance box, or else the output box, is selected
    // and focused and the dialog stays open.
    QLineEdit* field = setup_.refused == SetupField::Tolerance ? tolerance_ : output_;
    field->selectAll();
    field->setFocus();
    return;
  }
  accept();
}

void SimulationSetupView::Drive(StepWork& work) {
  Refresh();  // the button says "Abort", the progress bar shows
  progress_->setValue(0);
  // The clock started here is what the remaining-time estimate in ShowProgress measures from.
  runClock_.start();
  bench_.ui.SetBusy(true);
  RunWorkWithButton(work, ok_, [this, &work](const WorkProgress& progress) { ShowProgress(work, progress); });
  bench_.ui.SetBusy(false);
  status_->clear();
}

void SimulationSetupView::ShowProgress(StepWork& work, const WorkProgress& progress) {
  // share is the step's percentage, or 0 when the total is 0. A dynamic run spreads 100 over all
  // periods: with LastPeriod 4 there are 5 periods, so period 2 at 50% gives (200 + 50) / 5 = 50.
  // Static work shows the share as it is.
  const int share = progress.total > 0 ? 100 * progress.done / progress.total : 0;
  QString stage = Q(progress.stage);
  int overall = share;
  if (const auto* run = dynamic_cast<const DynamicRun*>(&work)) {
    const int periods = run->LastPeriod() + 1;
    overall = (100 * run->Period() + share) / periods;
    stage = tr("Period %1 of %2, %3").arg(run->Period()).arg(run->LastPeriod()).arg(stage);
    if (const std::optional<double> left =
            SecondsLeft(static_cast<double>(runClock_.elapsed()) / 1000, run->Period(), periods))
      stage += tr(", about %1 left").arg(Duration(*left));
  }
  // The window title shows the raw stage, or the dialog's caption when the stage is empty.
  setWindowTitle(Q(progress.stage).isEmpty() ? Q(std::string(WorkflowCaption(WorkflowWindow::SimSetup))) : Q(progress.stage));
  progress_->setValue(overall);
  status_->setText(stage);
  ShowLastSolve();
}

void SimulationSetupView::ShowLastSolve() {
  const SolverSummary& last = setup_.lastSolve;
  // The solver line stays empty until a solve has reached a positive tolerance.
  solvedBy_->setText(last.toleranceReached > 0 ? SolvedByText(last) : QString());
}

void SimulationSetupView::Print() {
  PrintFormAndTable(bench_, this, this, {}, "", [this] {
    // When the form cannot be printed, a warning appears under the simulation message title.
    bench_.ui.Show(kFormNotPrinted, kSimulationMessageTitle, MessageIcon::Warning);
  });
}

void SimulationSetupView::reject() {
  // Escape, the Cancel button and menu item, Exit and the window's close button all end here, so
  // each of them cancels the setup and makes Exec return Close.
  setup_.Cancel();
  end_ = SetupRunEnd::Close;
  QDialog::reject();
}

bool SimulationSetupView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Help is ignored during a run. Entering or focusing a tracked control shows the status text for
  // its key, the instrument frame clears the line, and the event is always passed on unchanged.
  if (!running_ && (type == QEvent::Enter || type == QEvent::FocusIn)) {
    const auto found = tracked_.constFind(watched);
    if (found != tracked_.constEnd()) status_->setText(Q(SimulationSetup::StatusText(found.value().toStdString())));
    else if (watched->objectName() == "Frame4") status_->clear();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace parvane::gui
