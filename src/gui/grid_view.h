#pragma once
// The one grid view of every table: draws a core Grid (its first heading row and column as
// fixed headers, widths in twips, alignments, current cell, rectangular selection) and
// forwards keys and selections to the window's controller. It holds no state of its own.

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <optional>

#include "common/grid.h"

class QLabel;

namespace parvane::gui {

/// Pixels of `twips` on a device of `dpi` dots an inch (1440 twips an inch).
int TwipsToPixels(int twips, int dpi);

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetGrid(const Grid* grid);
  void Reset();
  /// Headers that number the grid's rows and columns from 0, for a grid without heading
  /// rows of its own (the spreadsheet).
  void SetNumberedHeaders(bool numbered);
  /// With numbered headers: the grid's row 0 and column 0 are frozen into the headers
  /// beside the numbers, so they stay in view while the rest scrolls.
  void SetFrozen(bool rows, bool cols);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int RowOffset() const;
  int ColOffset() const;

 private:
  const Grid* grid_ = nullptr;
  bool numbered_ = false;
  bool frozenRows_ = false, frozenCols_ = false;
};

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);

  /// The grid shown; the view keeps a pointer, so the grid must outlive it or be replaced.
  void SetGrid(Grid* grid);
  /// A grid the view only draws: selections go to `onSelect`, keys to `keyHandler`. With
  /// `numbered` the headers number its rows and columns and the header column is
  /// `headerTwips` wide.
  void SetReadOnlyGrid(const Grid* grid, bool numbered, int headerTwips = 0, bool frozenRows = false,
                       bool frozenCols = false);
  const Grid* CurrentGrid() const { return grid_; }
  /// Widens the fixed heading column, where the grid's row names are, to its longest name in
  /// the view's font; its own width is then the least it gets.
  void SetFitRowHeadings(bool fit) { fitRowHeadings_ = fit; }
  /// Width in pixels that shows every column and the row headings without scrolling.
  int FullWidth() const;

  /// Where a selection made by the user goes when the grid is not the view's to change.
  std::function<void(GridSelection)> onSelect;

  /// Redraws everything from the grid: texts, widths, alignments, current cell and selection.
  void Refresh();

  /// The view's own selection in grid cells (the current cell when nothing is selected).
  std::optional<GridSelection> UserSelection() const;
  /// The grid cell under a point of the viewport, if any.
  std::optional<GridCell> CellAt(const QPoint& viewportPos) const;

  /// The window's key rules: returns true when the key was taken (the view then redraws).
  /// Keys it does not take move the current cell as usual.
  std::function<bool(QKeyEvent*)> keyHandler;

 signals:
  /// The current cell or the selection changed through the user.
  void SelectionChangedByUser();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// Dragging the right edge of the row headings widens or narrows them, as the column
  /// headings' edges do for columns.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PushSelectionToGrid();
  void PlaceCorner();
  void SetHeadingWidth(int pixels);

  const Grid* grid_ = nullptr;
  Grid* mutable_ = nullptr;
  bool numbered_ = false;
  int headerTwips_ = 0;
  bool frozenRows_ = false, frozenCols_ = false;
  GridModel* model_;
  QLabel* corner_;
  bool syncing_ = false;
  bool fitRowHeadings_ = false;
  int chosenHeadingWidth_ = 0;  ///< set by dragging the headings' edge; 0: computed
  bool draggingHeadingEdge_ = false;
};

}  // namespace parvane::gui
