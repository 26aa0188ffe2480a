/*
 * Builds a modal dialog with two lists, a counter label, OK and Cancel buttons and a status line,
 * and passes every user action to an AggregateEditor that holds all the state. Each click, Enter
 * key or button press calls the matching editor method and beeps when the editor answers Beep. It
 * then calls Refresh, which copies the editor's caption, list texts, enabled flags and counter
 * back into the widgets. The editor's Init runs only at the end of the constructor, after every
 * widget exists, because Refresh reads all of them. Hovering over or focusing a control puts the
 * editor's status text for that control in the bottom label.
 */
#include "gui/aggregate_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "gui/status_help.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// Enter or blank on a list acts like a click on its current item.
class ListKeys : public QObject {
 public:
  // The filter is parented to the list, so it is deleted along with the list. The callback
  // receives the row that is current when the key arrives.
  ListKeys(QListWidget* list, std::function<void(int)> click) : QObject(list), list_(list), click_(std::move(click)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // These three keys are swallowed even when no row is current, so the list never handles them
      // itself. Every other key passes on to the normal handling.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (list_->currentRow() >= 0) click_(list_->currentRow());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QListWidget* list_;
  std::function<void(int)> click_;
};

}  // namespace

AggregateDialog::AggregateDialog(Session& session, AggregationList list, QWidget* parent)
    : QDialog(parent), editor_(session) {
  setObjectName("Aggregate");
  setModal(true);
  auto* grid = new QGridLayout(this);
  // AddList looks the grid up through layout(), so the QGridLayout above must already be set on
  // the dialog before the first call.
  left_ = AddList(tr("&Aggregate this:"), AggregateEditor::Control::LeftList, 0);
  // Only the left list allows several items to be selected at once. ClickRight collects those rows
  // as the members to join.
  left_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  right_ = AddList(tr("&to that:"), AggregateEditor::Control::RightList, 1);
  connect(left_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ClickLeft(left_->row(item)); });
  connect(right_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ClickRight(right_->row(item)); });
  // The keyboard path goes through the same ClickLeft and ClickRight as a mouse click, so both
  // behave alike.
  left_->installEventFilter(new ListKeys(left_, [this](int row) { ClickLeft(row); }));
  right_->installEventFilter(new ListKeys(right_, [this](int row) { ClickRight(row); }));

  counter_ = new QLabel(this);
  counter_->setObjectName("Label2");
  counter_->setWordWrap(true);
  counter_->setMinimumWidth(160);
  counter_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  OnHoverOrFocus(counter_, [this] { Help(AggregateEditor::Control::Counter); });
  grid->addWidget(counter_, 1, 2);

  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName("butOK");
  // With autoDefault off, no button becomes the default just by taking focus, so Enter in a list
  // stays with ListKeys.
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &AggregateDialog::PressOk);
  OnHoverOrFocus(ok, [this] { Help(AggregateEditor::Control::OkButton); });
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName("butCancel");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &AggregateDialog::PressCancel);
  OnHoverOrFocus(cancel, [this] { Help(AggregateEditor::Control::CancelButton); });
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  grid->addLayout(buttons, 1, 3);

  status_ = new QLabel(this);
  status_->setObjectName("Label3");
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setFrameShadow(QFrame::Sunken);
  grid->addWidget(status_, 2, 0, 1, 4);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // Init's result alone decides Started(). Refresh runs either way, so the widgets show whatever
  // the editor holds.
  started_ = editor_.Init(list);
  Refresh();
}

QListWidget* AggregateDialog::AddList(const QString& label, AggregateEditor::Control help, int column) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* list = new QListWidget(this);
  // Names the list List1_0 or List1_1 after its grid column.
  list->setObjectName(QStringLiteral("List1_%1").arg(column));
  list->setMinimumWidth(240);
  auto* caption = new QLabel(label, this);
  caption->setBuddy(list);
  grid->addWidget(caption, 0, column);
  grid->addWidget(list, 1, column);
  OnHoverOrFocus(list, [this, help] { Help(help); });
  return list;
}

void AggregateDialog::ClickLeft(int index) {
  // After a left click the focus moves to the right list, when it is enabled, so the target can be
  // picked next.
  if (editor_.ClickLeft(index) == AggregateEditor::Click::Beep) QApplication::beep();
  Refresh();
  if (right_->isEnabled()) right_->setFocus();
}

void AggregateDialog::ClickRight(int index) {
  // Rows are collected in ascending order. For example, rows 1 and 3 selected in a five-item list
  // give {1, 3}.
  std::vector<int> selected;
  for (int row = 0; row < left_->count(); ++row)
    if (left_->item(row)->isSelected()) selected.push_back(row);
  if (editor_.ClickTarget(index, selected) == AggregateEditor::Click::Beep) QApplication::beep();
  // The selection is cleared after the editor has used it, so the next pick starts from nothing.
  left_->clearSelection();
  Refresh();
  if (left_->isEnabled()) left_->setFocus();
}

void AggregateDialog::PressOk() {
  const AggregateEditor::Ok outcome = editor_.PressOk();
  // Only a Saved outcome closes the dialog. Any other outcome leaves it open and shows the
  // editor's new state.
  if (outcome == AggregateEditor::Ok::Saved) {
    accept();
    return;
  }
  Refresh();
}

void AggregateDialog::reject() {
  // The editor is told first, and then QDialog::reject ends exec with Rejected.
  editor_.PressCancel();
  QDialog::reject();
}

void AggregateDialog::Refresh() {
  setWindowTitle(Q(editor_.WindowCaption()));
  const auto fill = [](QListWidget* list, const std::vector<std::string>& items) {
    // A list is rebuilt only when its item count has changed. With the same count the texts are
    // rewritten in place, so the current row and the selection survive.
    if (list->count() != static_cast<int>(items.size())) {
      list->clear();
      for (const std::string& item : items) list->addItem(Q(item));
      return;
    }
    for (int row = 0; row < list->count(); ++row) list->item(row)->setText(Q(items[static_cast<std::size_t>(row)]));
  };
  fill(left_, editor_.LeftItems());
  fill(right_, editor_.RightItems());
  // Both lists wide enough for the longest name, bracketed or in upper case.
  const int width = std::max(left_->sizeHintForColumn(0), right_->sizeHintForColumn(0)) + 40;
  left_->setMinimumWidth(std::min(width, 420));
  right_->setMinimumWidth(std::min(width, 420));
  // And high enough for every item of a short list, scrolling beyond about 25.
  const int rows = std::min(left_->count(), 25);
  // Both lists take their height from the left list's row count and first-row height. max(1, …)
  // keeps a usable height when that hint is not positive. For example, 10 rows of 18 with a frame
  // width of 1 give 180 + 2 + 4 = 186.
  const int height = rows * std::max(1, left_->sizeHintForRow(0)) + 2 * left_->frameWidth() + 4;
  left_->setMinimumHeight(height);
  right_->setMinimumHeight(height);
  // Which list takes clicks is the editor's decision. The focus moves in ClickLeft and ClickRight
  // follow these flags.
  left_->setEnabled(editor_.LeftEnabled());
  right_->setEnabled(editor_.RightEnabled());
  counter_->setText(Q(editor_.Counter()));
}

void AggregateDialog::Help(AggregateEditor::Control control) { status_->setText(Q(editor_.StatusText(control))); }

}  // namespace parvane::gui
