/*
 * Builds the indirect tax window over the core window object held in window_. It shows a frame of
 * radio buttons for method, base and border adjustment per government, six exemption lists in
 * three frames, a status line, and OK, Print and Cancel. Each radio click and list-selection
 * change is passed to window_, and the view redraws from it in Refresh. Refresh sets refreshing_
 * so the signals its own changes raise are not sent back. OK runs the save through an Abort-button
 * driver, and the view closes after activation, OK or Cancel only once window_ reports itself
 * closed.
 */
#include "gui/tax_system_view.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/status_help.h"
#include "gui/step_runner.h"
#include "gui/workbench.h"
#include "model/model_file.h"

namespace parvane::gui {

namespace {

// Field numbers index kFieldHeadings, kFieldHelp and the second index of groups_, so their order
// must match.
enum Field { kMethodField = 0, kBaseField = 1, kBorderField = 2 };

/// One row of the option frame: its label, the field it sets and the value it stands for.
struct OptionRow {
  const char* label;
  Field field;
  // Used as the button id in the field's QButtonGroup and matched against the system's current
  // value in Refresh.
  int value;
};

// The rows of one field must stay together, because BuildOptions writes a heading each time the
// field changes; a split field would get its heading twice.
constexpr OptionRow kOptionRows[] = {
    {"T&urnover", kMethodField, static_cast<int>(TaxMethod::Turnover)},
    {"&Sales", kMethodField, static_cast<int>(TaxMethod::Sales)},
    {"&Value Added", kMethodField, static_cast<int>(TaxMethod::ValueAdded)},
    {"Consu&mption", kBaseField, static_cast<int>(TaxBase::Consumption)},
    {"&Income", kBaseField, static_cast<int>(TaxBase::Income)},
    {"&GNP", kBaseField, static_cast<int>(TaxBase::Gnp)},
    {"Origi&n", kBorderField, static_cast<int>(TaxBorder::Origin)},
    {"&Destination", kBorderField, static_cast<int>(TaxBorder::Destination)},
};

/// Headings placed above the first row of each field.
constexpr const char* kFieldHeadings[] = {"METHOD", "BASE", "BORDER TAX ADJUSTMENT"};

/// Status-line index of a field's options, by government.
constexpr int kFieldHelp[3][2] = {{kHelpFederalMethod, kHelpStateMethod},
                                  {kHelpFederalBase, kHelpStateBase},
                                  {kHelpFederalBorder, kHelpStateBorder}};

/// The three frames of lists: caption and the two lists, Federal first.
struct ListFrame {
  int federal;
  int state;
};
// Both numbers of each pair are exemption-list numbers: they index lists_, name the widgets and
// are passed to window_ as list and help codes.
constexpr ListFrame kListFrames[] = {{kFederalGoodsList, kStateGoodsList},
                                     {kFederalIndustriesList, kStateIndustriesList},
                                     {kFederalGovernmentList, kStateGovernmentList}};

/// A list narrower than this many characters no longer shows enough of a name to choose by.
constexpr int kNarrowestListChars = 14;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Returns the system's current choice for a field, which is the id of the button to check; an
// unknown field gives 0.
int FieldValue(const GovernmentTaxSystem& t, Field field) {
  switch (field) {
    case kMethodField: return t.Method();
    case kBaseField: return t.BaseType();
    case kBorderField: return t.Border();
  }
  return 0;
}

}  // namespace

TaxSystemView::TaxSystemView(MainWindow& main)
    : WorkflowView(main.Bench().registry, WorkflowWindow::TaxSystem), main_(main), window_(main.Bench().session) {
  setWindowTitle(kTaxWindowCaption);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(BuildOptions());
  // The lists take the spare width, while the option frame keeps its own.
  top->addWidget(BuildLists(), 1);
  layout->addLayout(top, 1);

  auto* bottom = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setFrameShadow(QFrame::Sunken);
  status_->setMinimumWidth(200);
  bottom->addWidget(status_, 1);
  // Each button is connected to its press member and shows its help on hover or focus.
  auto addButton = [&](const char* name, const QString& text, int help, void (TaxSystemView::*press)()) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, press);
    OnHoverOrFocus(button, [this, help] { Help(help); });
    bottom->addWidget(button);
    return button;
  };
  // OK is the default button, so Enter in the form presses it.
  addButton("butOK", tr("O&K"), kHelpOk, &TaxSystemView::PressOk)->setDefault(true);
  addButton("butPrint", tr("&Print"), kHelpPrint, &TaxSystemView::PressPrint);
  addButton("butCancel", tr("&Cancel"), kHelpCancel, &TaxSystemView::PressCancel);
  layout->addLayout(bottom);

  // ClearHelp also clears the core's text, so a later Refresh, which reads StatusText, does not
  // bring the old help back.
  const auto clear = [this] {
    window_.ClearHelp();
    status_->setText(QString());
  };
  OnBackgroundMove(this, clear);
  // The option frame covers much of the background, so it needs its own filter; the lookup works
  // because BuildOptions has already run.
  OnBackgroundMove(findChild<QGroupBox*>("Frame1"), clear);
  menus_ = BuildFormMenus(this, main, [this] { PressPrint(); }, [this] { PressCancel(); });
  AddFormKeys(this, [this] { PressOk(); }, [this] { PressCancel(); });
  // Activation may close the view at once, in which case no Refresh follows.
  Activate();
}

QWidget* TaxSystemView::BuildOptions() {
  auto* frame = new QGroupBox(kTaxFrameCaption, this);
  frame->setObjectName("Frame1");
  auto* grid = new QGridLayout(frame);
  // Row 0 holds the column titles; Federal radios go in column 1 and State/Local radios in column
  // 2.
  grid->addWidget(new QLabel(tr("Federal"), frame), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel(tr("State/Local"), frame), 0, 2, Qt::AlignCenter);
  for (int g = 0; g < 2; ++g)
    for (int f = 0; f < 3; ++f) {
      // One group per government and field, six in all, so a click unchecks only the other options
      // of that field and government.
      groups_[g][f] = new QButtonGroup(this);
      connect(groups_[g][f], &QButtonGroup::idClicked, this, [this, g, f](int value) {
        // Ignored while Refresh is setting the buttons.
        if (refreshing_) return;
        if (f == kMethodField) window_.SelectMethod(g, static_cast<TaxMethod>(value));
        if (f == kBaseField) window_.SelectBase(g, static_cast<TaxBase>(value));
        if (f == kBorderField) window_.SelectBorder(g, static_cast<TaxBorder>(value));
        // Redraws after each choice, since the enabled state of the base options comes from
        // window_ and can change with it.
        Refresh();
      });
    }
  int row = 1;
  int lastField = -1;
  for (const OptionRow& option : kOptionRows) {
    // A heading row comes before the first option of each field: METHOD is row 1, Turnover, Sales
    // and Value Added rows 2 to 4, BASE row 5 and Consumption row 6.
    if (option.field != lastField) {
      auto* heading = new QLabel(tr(kFieldHeadings[option.field]), frame);
      QFont bold = heading->font();
      bold.setBold(true);
      heading->setFont(bold);
      grid->addWidget(heading, row++, 0, 1, 3);
      lastField = option.field;
    }
    auto* label = new QLabel(tr(option.label), frame);
    grid->addWidget(label, row, 0);
    for (int g = 0; g < 2; ++g) {
      auto* radio = new QRadioButton(frame);
      // The name combines government, field and value, so each of the 16 radios gets a distinct
      // name.
      radio->setObjectName(QStringLiteral("Option_%1_%2_%3").arg(g).arg(option.field).arg(option.value));
      // The radio has no text, so its accessible name borrows the row label without the ampersand
      // and adds the government.
      radio->setAccessibleName(label->text().remove('&') + (g == 0 ? " (Federal)" : " (State/Local)"));
      groups_[g][option.field]->addButton(radio, option.value);
      grid->addWidget(radio, row, g + 1, Qt::AlignCenter);
      // The label's mnemonic focuses the Federal radio of its row.
      if (g == 0) label->setBuddy(radio);
      const int help = kFieldHelp[option.field][g];
      OnHoverOrFocus(radio, [this, help] { Help(help); });
    }
    ++row;
  }
  // A stretching row after the last option keeps the options packed at the top.
  grid->setRowStretch(row, 1);
  return frame;
}

QWidget* TaxSystemView::BuildLists() {
  auto* box = new QWidget(this);
  auto* layout = new QGridLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // Goods and industries side by side; the four government activities need little height.
  const int places[3][3] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}};
  for (std::size_t f = 0; f < std::size(kListFrames); ++f) {
    const ListFrame& frame = kListFrames[f];
    // The frame caption comes from the federal list's description.
    auto* group = new QGroupBox(tr(ExemptionListFor(frame.federal).frameCaption), box);
    auto* grid = new QGridLayout(group);
    int column = 0;
    for (int k : {frame.federal, frame.state}) {
      auto* list = new QListWidget(group);
      list->setObjectName(QStringLiteral("List1_%1").arg(k));
      // Extended selection lets several items be exempt at once, chosen with Ctrl and Shift.
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      auto* label = new QLabel(tr(ExemptionListFor(k).columnLabel), group);
      label->setBuddy(list);
      grid->addWidget(label, 0, column);
      grid->addWidget(list, 1, column);
      // Any selection change rewrites every item's exempt flag from the list, so window_ matches
      // the whole selection.
      connect(list, &QListWidget::itemSelectionChanged, this, [this, k, list] {
        if (refreshing_) return;
        for (int item = 0; item < list->count(); ++item) window_.SetExempt(k, item, list->item(item)->isSelected());
      });
      OnHoverOrFocus(list, [this, k] { Help(k); });
      // Lists are stored by their list number, so Refresh can walk them from 0 to
      // kExemptionListCount.
      lists_[static_cast<std::size_t>(k)] = list;
      ++column;
    }
    layout->addWidget(group, places[f][0], places[f][1], 1, places[f][2]);
  }
  // Only the goods and industries row grows with the window.
  layout->setRowStretch(0, 1);
  return box;
}

void TaxSystemView::Activate() {
  window_.Activate();
  if (!CloseIfDone()) Refresh();
}

void TaxSystemView::Reactivated() { Activate(); }

void TaxSystemView::Refresh() {
  // Set for the whole redraw, so the group and list signals it raises are not passed back to
  // window_.
  refreshing_ = true;
  const IndirectTaxSystem& system = window_.System();
  for (int g = 0; g < 2; ++g) {
    const GovernmentTaxSystem& t = system.government[static_cast<std::size_t>(g)];
    for (int f = 0; f < 3; ++f)
      if (QAbstractButton* button = groups_[g][f]->button(FieldValue(t, static_cast<Field>(f))))
        button->setChecked(true);
    // A government's base options are enabled or disabled together, as window_ decides.
    for (QAbstractButton* button : groups_[g][kBaseField]->buttons()) button->setEnabled(window_.BaseChoiceEnabled(g));
  }
  for (int k = 0; k < kExemptionListCount; ++k) {
    QListWidget* list = lists_[static_cast<std::size_t>(k)];
    const ExemptionList& items = window_.List(k);
    // A list is rebuilt only when its item count differs from the core's, as on the first Refresh,
    // when the list is empty; with the same count only the selection is reset.
    if (list->count() != static_cast<int>(items.names.size())) {
      list->clear();
      for (const std::string& name : items.names) list->addItem(Q(name));
      // As wide as the names where the screen has room; on a small screen a list may
      // narrow down to a few words and scroll across (a minimum past the room makes the
      // lists overlap and cut the names). The frame of the government activities only as
      // high as its four items.
      list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
      // With an average character width of 7 pixels, the list can narrow to 98 pixels.
      list->setMinimumWidth(list->fontMetrics().averageCharWidth() * kNarrowestListChars);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      for (int item = 0; item < list->count(); ++item) list->item(item)->setToolTip(list->item(item)->text());
      if (k == kFederalGovernmentList || k == kStateGovernmentList)
        list->setFixedHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + 4);
    }
    // Each item's selection follows its exempt flag; this runs under refreshing_, so
    // itemSelectionChanged does not write back.
    for (int item = 0; item < list->count(); ++item)
      list->item(item)->setSelected(items.exempt[static_cast<std::size_t>(item)]);
  }
  status_->setText(Q(window_.StatusText()));
  refreshing_ = false;
}

bool TaxSystemView::CloseIfDone() {
  // Closes the view only when window_ reports itself closed, and tells the caller whether it did.
  if (!window_.IsClosed()) return false;
  CloseWindow();
  return true;
}

void TaxSystemView::Help(int index) {
  window_.ShowHelp(index);
  status_->setText(Q(window_.StatusText()));
}

void TaxSystemView::PressOk() {
  auto* ok = findChild<QPushButton*>("butOK");
  // The OK button becomes the Abort button while the save runs; Ok returns whether the system was
  // written.
  const bool written = window_.Ok(AbortButtonDriver(ok, main_.Bench().ui));
  // Only a written system reports the folder that holds the margin files.
  if (written)
    main_.ShowStatus(tr("The indirect tax system is saved; its tax margin files are in %1")
                         .arg(Q(main_.Bench().session.workspace.DataFolder)));
  // The view closes only if window_ reports itself closed after Ok.
  CloseIfDone();
}

void TaxSystemView::PressPrint() {
  TextTable table;
  // Only the first three columns of each print row are used.
  for (const auto& row : window_.PrintTable()) table.push_back({row[0], row[1], row[2]});
  // Prints the form followed by the table, dated today; a failure is reported through window_.
  PrintFormAndTable(main_.Bench(), this, this, table, TodayForFiles(), [this] { window_.ReportPrintFailure(); });
}

void TaxSystemView::PressCancel() {
  // The view closes only if window_ reports itself closed after Cancel.
  window_.Cancel();
  CloseIfDone();
}

}  // namespace parvane::gui
