/*
 * GridModel shows a core Grid as a Qt table model; RowOffset and ColOffset move the grid's row 0
 * and column 0 into the headers and shift every other index by that amount. GridView owns the
 * model and a corner label. Refresh rebuilds the model, turns twip widths into pixel widths and
 * copies the grid's current cell and selection into the selection model. Changes the user makes
 * flow back through PushSelectionToGrid, either to onSelect or into an editable grid, and syncing_
 * keeps Refresh's own selection changes from echoing back. An event filter on the row-heading
 * viewport lets the user drag that column's right edge.
 */
#include "gui/grid_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>
#include <cstdlib>

namespace parvane::gui {

// Adding 720, half of 1440, rounds to the nearest pixel: 100 twips at 96 dpi gives (9600 + 720) /
// 1440 = 7, where the exact value is about 6.67.
int TwipsToPixels(int twips, int dpi) { return (twips * dpi + 720) / 1440; }

void GridModel::SetGrid(const Grid* grid) {
  // The reset around the pointer swap makes attached views drop indexes and sizes taken from the
  // old grid.
  beginResetModel();
  grid_ = grid;
  endResetModel();
}

// Only stored; it takes effect at the next SetGrid or Reset, which is why GridView calls this
// before SetGrid.
void GridModel::SetNumberedHeaders(bool numbered) { numbered_ = numbered; }

void GridModel::SetFrozen(bool rows, bool cols) {
  frozenRows_ = rows;
  frozenCols_ = cols;
}

// Forces views to ask again for every count, text and header after the grid changed in place.
void GridModel::Reset() {
  beginResetModel();
  endResetModel();
}

// Headers show the grid's row 0 and column 0; further heading rows scroll with the data.
int GridModel::RowOffset() const {
  // In numbered mode, row 0 is frozen into the header only when at least one other row remains
  // below it. Otherwise row 0 becomes the header whenever the grid has any fixed row.
  if (numbered_) return frozenRows_ && grid_ && grid_->Rows() > 1 ? 1 : 0;
  return grid_ && grid_->FixedRows() > 0 ? 1 : 0;
}
int GridModel::ColOffset() const {
  if (numbered_) return frozenCols_ && grid_ && grid_->Cols() > 1 ? 1 : 0;
  return grid_ && grid_->FixedCols() > 0 ? 1 : 0;
}

int GridModel::rowCount(const QModelIndex& parent) const {
  // For example, a 10-row grid with a fixed row gives 9 model rows, because row 0 is drawn by the
  // header.
  return parent.isValid() || !grid_ ? 0 : grid_->Rows() - RowOffset();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !grid_ ? 0 : grid_->Cols() - ColOffset();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid()) return {};
  // Model indexes are turned into grid coordinates by adding the offsets back, so model row 0 is
  // grid row 1 when row 0 is in the header.
  const int row = index.row() + RowOffset();
  const int col = index.column() + ColOffset();
  if (role == Qt::DisplayRole) return QString::fromStdString(grid_->Text(row, col));
  if (role == Qt::TextAlignmentRole) {
    // Any alignment other than TextAlign::Left is drawn right-aligned.
    const Qt::Alignment h = grid_->Alignment(col) == TextAlign::Left ? Qt::AlignLeft : Qt::AlignRight;
    return static_cast<int>(h | Qt::AlignVCenter);
  }
  if (role == Qt::BackgroundRole && (row < grid_->FixedRows() || col < grid_->FixedCols()))
    return QVariant();  // styled like the headers by the view's palette
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!grid_) return {};
  if (numbered_) {
    const bool across = orientation == Qt::Horizontal;
    // Turns a header section into a grid index: with frozen columns, vertical section 0 is grid
    // row 0 but horizontal section 0 is grid column 1, numbered "1".
    const int index = section + (across ? ColOffset() : RowOffset());
    if (role == Qt::DisplayRole) {
      QString text = QString::number(index);
      // A frozen heading row puts that column's row-0 text on a second line under its number.
      if (across && RowOffset()) text += '\n' + QString::fromStdString(grid_->Text(0, index));
      if (!across && ColOffset()) text += "  " + QString::fromStdString(grid_->Text(index, 0));
      return text;
    }
    // Headings under the numbers read from their start; a cut heading shows whole as a tip.
    const bool heading = across ? RowOffset() > 0 : ColOffset() > 0;
    if (role == Qt::TextAlignmentRole)
      return static_cast<int>((heading ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && heading)
      return QString::fromStdString(across ? grid_->Text(0, index) : grid_->Text(index, 0));
    return {};
  }
  if (role == Qt::DisplayRole) {
    if (orientation == Qt::Horizontal)
      return RowOffset() ? QString::fromStdString(grid_->Text(0, section + ColOffset())) : QString();
    return ColOffset() ? QString::fromStdString(grid_->Text(section + RowOffset(), 0)) : QString();
  }
  if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
    return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

GridView::GridView(QWidget* parent) : QTableView(parent), model_(new GridModel(this)), corner_(new QLabel(this)) {
  setModel(model_);
  // Editing is turned off because typing goes through keyHandler. Contiguous selection matches the
  // grid's single rectangular selection.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  corner_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The label ignores the mouse, so clicks reach the table's corner area underneath it.
  corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  verticalHeader()->viewport()->installEventFilter(this);
  // Mouse tracking delivers moves with no button held, so the filter can change the cursor when it
  // hovers over the edge.
  verticalHeader()->viewport()->setMouseTracking(true);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { PushSelectionToGrid(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { PushSelectionToGrid(); });
}

void GridView::SetGrid(Grid* grid) {
  // The width the user dragged is kept across refreshes of the same grid and dropped when a
  // different grid is shown.
  if (grid != grid_) chosenHeadingWidth_ = 0;
  grid_ = mutable_ = grid;
  numbered_ = false;
  model_->SetNumberedHeaders(false);
  model_->SetGrid(grid);
  Refresh();
}

void GridView::SetReadOnlyGrid(const Grid* grid, bool numbered, int headerTwips, bool frozenRows, bool frozenCols) {
  if (grid != grid_) chosenHeadingWidth_ = 0;
  grid_ = grid;
  // A read-only grid has no mutable pointer, so user selections reach it only through onSelect.
  mutable_ = nullptr;
  numbered_ = numbered;
  headerTwips_ = headerTwips;
  frozenRows_ = frozenRows;
  frozenCols_ = frozenCols;
  model_->SetNumberedHeaders(numbered);
  model_->SetFrozen(frozenRows, frozenCols);
  model_->SetGrid(grid);
  Refresh();
}

int GridView::FullWidth() const {
  const int headings = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
  // The scroll-bar extent and 2 more pixels are added so a vertical scroll bar does not hide the
  // last column.
  return headings + horizontalHeader()->length() + 2 * frameWidth() +
         style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
}

void GridView::PlaceCorner() {
  // Cell (0,0) belongs to neither header when both a heading row and a heading column are in the
  // headers, so the label over the corner shows it; numbered headers leave the corner empty.
  corner_->setText(grid_ && !numbered_ && grid_->FixedRows() > 0 && grid_->FixedCols() > 0
                       ? QString::fromStdString(grid_->Text(0, 0))
                       : QString());
  corner_->setGeometry(frameWidth() + 2, frameWidth(), verticalHeader()->width() - 2,
                       horizontalHeader()->height());
  corner_->raise();
}

void GridView::Refresh() {
  if (!grid_) return;
  // Set for the whole rebuild: the clear, setCurrentIndex and select calls below emit selection
  // signals that must not be written back into the grid.
  syncing_ = true;
  model_->Reset();
  const int dpi = logicalDpiX();
  const int rowOff = model_->RowOffset(), colOff = model_->ColOffset();
  // Grid column c is model column c - colOff; when column 0 has become the row headings, its width
  // is used for the vertical header.
  for (int c = colOff; c < grid_->Cols(); ++c)
    setColumnWidth(c - colOff, std::max(4, TwipsToPixels(grid_->ColumnWidth(c), dpi)));
  if (numbered_) {
    const int frozen = colOff ? grid_->ColumnWidth(0) : 0;
    // The number column is headerTwips wide, plus column 0's width when that column is frozen
    // beside the numbers; it is never narrower than 24 pixels.
    SetHeadingWidth(std::max(24, TwipsToPixels(headerTwips_ + frozen, dpi)));
  } else {
    int headings = colOff ? std::max(8, TwipsToPixels(grid_->ColumnWidth(0), dpi)) : 0;
    if (colOff && fitRowHeadings_) {
      const QFontMetrics metrics(verticalHeader()->font());
      const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
      // Starts from row 0, so the corner text also fits; padding covers the header margins on both
      // sides.
      for (int r = 0; r < grid_->Rows(); ++r)
        headings = std::max(headings, metrics.horizontalAdvance(QString::fromStdString(grid_->Text(r, 0))) + padding);
    }
    SetHeadingWidth(headings);
  }
  horizontalHeader()->setVisible(numbered_ || rowOff > 0);
  verticalHeader()->setVisible(numbered_ || colOff > 0);

  const GridSelection s = grid_->Selection();
  const GridCell cur = grid_->Current();
  // Cells that now sit in the headers map to negative model rows or columns, which give invalid
  // indexes and are skipped below.
  const QModelIndex current = model_->index(cur.row - rowOff, cur.col - colOff);
  const QModelIndex topLeft = model_->index(s.top - rowOff, s.left - colOff);
  const QModelIndex bottomRight = model_->index(s.bottom - rowOff, s.right - colOff);
  selectionModel()->clearSelection();
  // NoUpdate moves the current cell without selecting it, so the selection is exactly the grid's
  // rectangle.
  if (current.isValid()) selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  if (topLeft.isValid() && bottomRight.isValid())
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::Select);
  syncing_ = false;
  // Placed last because the heading widths and header visibility set above decide where the corner
  // label goes.
  PlaceCorner();
}

std::optional<GridSelection> GridView::UserSelection() const {
  if (!grid_) return std::nullopt;
  const int rowOff = model_->RowOffset(), colOff = model_->ColOffset();
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  // With nothing selected, the current cell is returned as a one-cell selection.
  if (selected.isEmpty()) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return std::nullopt;
    const int r = current.row() + rowOff, c = current.column() + colOff;
    return GridSelection{r, c, r, c};
  }
  // Takes the bounding rectangle of every selected index; the sentinels are replaced by the first
  // index, since the list is not empty here.
  int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
  for (const QModelIndex& i : selected) {
    top = std::min(top, i.row());
    left = std::min(left, i.column());
    bottom = std::max(bottom, i.row());
    right = std::max(right, i.column());
  }
  return GridSelection{top + rowOff, left + colOff, bottom + rowOff, right + colOff};
}

std::optional<GridCell> GridView::CellAt(const QPoint& viewportPos) const {
  const QModelIndex index = indexAt(viewportPos);
  if (!grid_ || !index.isValid()) return std::nullopt;
  return GridCell{index.row() + model_->RowOffset(), index.column() + model_->ColOffset()};
}

void GridView::PushSelectionToGrid() {
  // Refresh sets syncing_, which stops the grid's own state from being pushed straight back into
  // it.
  if (syncing_ || !grid_) return;
  const std::optional<GridSelection> chosen = UserSelection();
  if (!chosen) return;
  if (onSelect) {
    onSelect(*chosen);
  } else if (mutable_) {
    // A single cell only moves the current cell; a larger rectangle becomes the grid's selection.
    if (chosen->top == chosen->bottom && chosen->left == chosen->right)
      mutable_->SetCurrent({chosen->top, chosen->left});
    else
      mutable_->Select(*chosen);
  }
  // Emitted even when the view has neither onSelect nor an editable grid, so windows still learn
  // of the change.
  emit SelectionChangedByUser();
}

void GridView::keyPressEvent(QKeyEvent* event) {
  // A key the handler takes may have changed the grid, so the view redraws everything. Other keys
  // get the table's usual navigation.
  if (keyHandler && keyHandler(event)) {
    Refresh();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridView::SetHeadingWidth(int pixels) {
  // A width the user dragged wins over the computed one; this is why the drag code can pass 0.
  verticalHeader()->setFixedWidth(chosenHeadingWidth_ > 0 ? chosenHeadingWidth_ : pixels);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != verticalHeader()->viewport()) return QTableView::eventFilter(watched, event);
  constexpr int kEdgeGrip = 5;  // pixels either side of the edge that take the drag
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QTableView::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const int x = static_cast<int>(mouse->position().x());
  // The right edge of the row headings' viewport responds to the mouse within kEdgeGrip pixels on
  // either side.
  const bool onEdge = std::abs(x - verticalHeader()->viewport()->width()) <= kEdgeGrip;
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && onEdge) {
    draggingHeadingEdge_ = true;
    return true;  // a press on the edge resizes, it does not select a row
  }
  if (type == QEvent::MouseMove) {
    if (draggingHeadingEdge_) {
      // Keeps the width between 20 pixels and the view's width less 20. The inner max keeps the
      // upper bound at least 20 when the view is narrower than 40, because std::clamp needs lo <=
      // hi.
      chosenHeadingWidth_ = std::clamp(x, kEdgeGrip * 4, std::max(kEdgeGrip * 4, width() - kEdgeGrip * 4));
      SetHeadingWidth(0);
      // updateGeometries moves the table's viewport to sit beside the header's new width.
      updateGeometries();
      PlaceCorner();
      return true;
    }
    if (onEdge)
      verticalHeader()->viewport()->setCursor(Qt::SplitHCursor);
    else
      verticalHeader()->viewport()->unsetCursor();
    // Plain hovering is not consumed, so the header still receives the move for its own handling.
    return false;
  }
  if (type == QEvent::MouseButtonRelease && draggingHeadingEdge_) {
    draggingHeadingEdge_ = false;
    // The release that ends a drag is consumed, as its press was, so the header never sees half a
    // click.
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void GridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The corner label has a fixed geometry, so it is placed again whenever the view changes size.
  PlaceCorner();
}

}  // namespace parvane::gui
