/*
 * Builds the aggregation window as a thin shell over an Aggregation object. The widgets send user
 * actions to it, and Refresh copies its SchemeDisplay back into the scheme list, the aggregate
 * list, the name box, the list choice and the OK caption. After loading, a list choice,
 * reactivation and Continue, CloseIfDone checks whether the Aggregation has closed itself; if it
 * has, the window closes instead of being redrawn. The refreshing_ flag marks programmatic
 * updates, so the aggregate list's row signal is not sent back as a user selection. Change runs
 * the AggregateDialog modally and then reloads through Reactivated.
 */
#include "gui/aggregation_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "building/precalibrate_workspace.h"
#include "gui/aggregate_dialog.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/status_help.h"
#include "gui/step_runner.h"
#include "gui/workbench.h"
#include "model/model_file.h"

namespace parvane::gui {

namespace {

using Control = Aggregation::Control;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Indexed by the integer value of each AggregationList, so this order must follow those values.
constexpr const char* kListChoices[] = {"&Industries", "&Goods", "Ho&useholds"};

}  // namespace

AggregationView::AggregationView(MainWindow& main)
    : WorkflowView(main.Bench().registry, WorkflowWindow::Aggregation), main_(main), window_(main.Bench().session) {
  auto* grid = new QGridLayout(this);
  ignored_ = new QLabel(this);
  ignored_->setObjectName("IgnoredScheme");
  ignored_->setWordWrap(true);
  grid->addWidget(ignored_, 0, 0, 1, 3);
  // BuildLists and BuildOptionColumn must both run before Refresh. Refresh uses ok_, which is set
  // in BuildButtons.
  BuildLists(grid);
  grid->addLayout(BuildOptionColumn(), 1, 2, 4, 1);

  status_ = new QLabel(this);
  status_->setObjectName("Label2");
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setFrameShadow(QFrame::Sunken);
  grid->addWidget(status_, 5, 0, 1, 3);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  // Moving over the window's background clears the help line.
  OnBackgroundMove(this, [this] { status_->clear(); });

  menus_ = BuildFormMenus(this, main, [this] { PressPrint(); }, [this] { PressCancel(); });
  AddFormKeys(this, {}, [this] { PressCancel(); });
  // Load runs only after every widget exists. When it leaves the Aggregation closed, Refresh is
  // skipped and the window closes, and the factory sees this through IsClosed and opens nothing.
  window_.Load();
  if (!CloseIfDone()) Refresh();
}

// The scheme on the left; the name box over the aggregates to edit in the middle.
void AggregationView::BuildLists(QGridLayout* grid) {
  structure_ = new QListWidget(this);
  structure_->setObjectName("List1");
  structure_->setMinimumWidth(300);
  structure_->setFocusPolicy(Qt::StrongFocus);
  auto* structureLabel = new QLabel(tr("Aggregation sche&me:"), this);
  structureLabel->setBuddy(structure_);
  grid->addWidget(structureLabel, 1, 0);
  grid->addWidget(structure_, 2, 0, 3, 1);
  OnHoverOrFocus(structure_, [this] { Help(Control::Structure); });

  edit_ = new QLineEdit(this);
  edit_->setObjectName("Text1");
  grid->addWidget(edit_, 1, 1);
  // textEdited fires only on user edits, not on setText, so the text Refresh writes does not loop
  // back into EditName.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    window_.EditName(text.toStdString());
    Refresh();
  });
  OnHoverOrFocus(edit_, [this] { Help(Control::EditBox); });
  aggregates_ = new QListWidget(this);
  aggregates_->setObjectName("List2");
  aggregates_->setMinimumWidth(260);
  auto* aggregatesLabel = new QLabel(tr("&Select for edit"), this);
  aggregatesLabel->setBuddy(aggregates_);
  grid->addWidget(aggregatesLabel, 2, 1);
  grid->addWidget(aggregates_, 3, 1, 2, 1);
  // The signal also fires when Refresh calls setCurrentRow, and with -1 when the list is cleared.
  // Both are ignored here.
  connect(aggregates_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (refreshing_ || row < 0) return;
    window_.SelectAggregate(row);
    Refresh();
  });
  // Clicking an aggregate offers its name for editing: the whole text is selected and the focus
  // moves to the box.
  connect(aggregates_, &QListWidget::itemClicked, this, [this] {
    edit_->selectAll();
    edit_->setFocus();
  });
  OnHoverOrFocus(aggregates_, [this] { Help(Control::Aggregates); });
}

// The right-hand column: which list to aggregate, "&Kill scratch files" and the buttons.
QVBoxLayout* AggregationView::BuildOptionColumn() {
  auto* column = new QVBoxLayout;
  auto* choice = new QGroupBox(this);
  auto* choiceLayout = new QVBoxLayout(choice);
  listChoice_ = new QButtonGroup(this);
  // Each radio's id is the list's integer value, so idClicked can cast the id straight back to an
  // AggregationList.
  for (const AggregationList list : kAggregationLists) {
    auto* radio = new QRadioButton(tr(kListChoices[static_cast<int>(list)]), choice);
    radio->setObjectName(QStringLiteral("Option1_%1").arg(static_cast<int>(list)));
    listChoice_->addButton(radio, static_cast<int>(list));
    choiceLayout->addWidget(radio);
    OnHoverOrFocus(radio, [this] { Help(Control::ListChoice); });
  }
  connect(listChoice_, &QButtonGroup::idClicked, this, [this](int id) { ChooseList(static_cast<AggregationList>(id)); });
  column->addWidget(choice);
  killScratch_ = new QCheckBox(tr("&Kill scratch files"), this);
  killScratch_->setObjectName("Check1");
  // Checked by default. The box is read only when Continue is pressed.
  killScratch_->setChecked(true);
  OnHoverOrFocus(killScratch_, [this] { Help(Control::KillScratch); });
  column->addWidget(killScratch_);
  BuildButtons(column);
  return column;
}

void AggregationView::BuildButtons(QVBoxLayout* column) {
  struct Button {
    const char* name;
    const char* caption;
    Control help;
    void (AggregationView::*press)();
  };
  // The Ok entry's button is also kept in ok_, because Refresh replaces its caption with the one
  // the Aggregation gives.
  const Button buttons[] = {
      {"butChange", "Ch&ange", Control::Change, &AggregationView::PressChange},
      {"butOK", "&OK industries", Control::Ok, &AggregationView::PressOk},
      {"butContinue", "Co&ntinue", Control::Continue, &AggregationView::PressContinue},
      {"butPrint", "&Print", Control::Print, &AggregationView::PressPrint},
      {"butCancel", "&Cancel", Control::Cancel, &AggregationView::PressCancel},
  };
  column->addSpacing(12);
  for (const Button& b : buttons) {
    auto* button = new QPushButton(tr(b.caption), this);
    button->setObjectName(b.name);
    // Each entry's member-function pointer is connected directly as the slot.
    connect(button, &QPushButton::clicked, this, b.press);
    const Control help = b.help;
    OnHoverOrFocus(button, [this, help] { Help(help); });
    column->addWidget(button);
    if (b.help == Control::Ok) ok_ = button;
  }
  column->addStretch();
}

void AggregationView::ChooseList(AggregationList list) {
  window_.SelectList(list);
  // The Aggregation may close itself on a list change, and then the window goes instead of being
  // redrawn.
  if (!CloseIfDone()) Refresh();
}

void AggregationView::Reactivated() {
  window_.Activate();
  if (!CloseIfDone()) Refresh();
}

void AggregationView::PressChange() {
  Session& session = main_.Bench().session;
  // The dialog lives on the stack with this window as parent. exec runs only when Started() is
  // true; otherwise the editor has already reported why.
  AggregateDialog editor(session, window_.SelectedList(), this);
  if (editor.Started()) editor.exec();
  // The editor's cancel flag is for callers that wait on it; this one has nothing to stop.
  session.workspace.DialogCancelled = false;
  // Reactivated reloads from the Aggregation, so the edited scheme shows. It also closes the
  // window if the Aggregation is done.
  Reactivated();
}

void AggregationView::PressOk() { window_.KeepNames(); }

void AggregationView::PressContinue() {
  Workbench& bench = main_.Bench();
  // Offers a save-file dialog with the proposed name. A cancel returns nullopt, which Continue
  // receives as no file name.
  const auto ask = [this, &bench](const std::string& proposed) -> std::optional<std::string> {
    const std::optional<QString> name =
        bench.dialogs.saveFileName(this, tr(kDataFileSaveTitle), QtFilter(kDataFileSaveFilter), Q(proposed));
    if (!name) return std::nullopt;
    return name->toStdString();
  };
  // The Continue button is found by its object name and handed, together with the workbench's ui,
  // to AbortButtonDriver for the run.
  auto* button = findChild<QPushButton*>("butContinue");
  const Aggregation::Continued outcome =
      window_.Continue(killScratch_->isChecked(), ask, AbortButtonDriver(button, bench.ui));
  // The status bar names the model's DataFileName only when the outcome is Saved.
  if (outcome == Aggregation::Continued::Saved)
    main_.ShowStatus(tr("The benchmark is pre-calibrated and saved as %1").arg(Q(bench.session.model.DataFileName)));
  if (!CloseIfDone()) Refresh();
}

void AggregationView::PressPrint() {
  // Prints this form together with the Aggregation's print table, with no grid passed.
  PrintFormAndTable(main_.Bench(), this, nullptr, window_.PrintTable(), TodayForFiles());
}

void AggregationView::PressCancel() {
  // No redraw happens here. The window closes only if Cancel left the Aggregation closed.
  window_.Cancel();
  CloseIfDone();
}

void AggregationView::Refresh() {
  // Set for the whole redraw, so the aggregate list's row signal is ignored while it is filled.
  refreshing_ = true;
  const SchemeDisplay& display = window_.Display();
  setWindowTitle(Q(window_.WindowCaption()));
  ok_->setText(Q(window_.OkCaption()));
  // button() can return null, and then no radio is checked.
  if (QAbstractButton* radio = listChoice_->button(static_cast<int>(display.list))) radio->setChecked(true);
  QStringList structure;
  for (const std::string& line : display.structure) structure << Q(line);
  // The scheme list is rebuilt only when its length or its first line differs. Otherwise the list,
  // with its scroll position, stays as it is.
  if (structure_->count() != structure.size() || structure_->item(0)->text() != structure.value(0)) {
    structure_->clear();
    structure_->addItems(structure);
  }
  // Same count: the names are rewritten in place, so the current row is kept while a name is being
  // typed.
  if (aggregates_->count() != static_cast<int>(display.aggregates.size())) {
    aggregates_->clear();
    for (const std::string& name : display.aggregates) aggregates_->addItem(Q(name));
  } else {
    for (int row = 0; row < aggregates_->count(); ++row)
      aggregates_->item(row)->setText(Q(display.aggregates[static_cast<std::size_t>(row)]));
  }
  aggregates_->setCurrentRow(display.selected);
  // The text is set only when it differs, because setText would move the caret in the middle of
  // the user's typing.
  if (edit_->text() != Q(display.editText)) edit_->setText(Q(display.editText));
  ignored_->setText(display.ignoredReason.empty() ? QString()
                                                  : tr("The scheme file is not used: ") + Q(display.ignoredReason));
  // The label takes no room unless the Aggregation gives a reason.
  ignored_->setVisible(!display.ignoredReason.empty());
  refreshing_ = false;
}

bool AggregationView::CloseIfDone() {
  // Every path that may end the window calls this instead of Refresh.
  if (!window_.IsClosed()) return false;
  CloseWindow();
  return true;
}

void AggregationView::Help(Control control) { status_->setText(Q(window_.StatusText(control))); }

}  // namespace parvane::gui
