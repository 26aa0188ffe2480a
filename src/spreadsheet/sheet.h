#pragma once
// The logic of a spreadsheet window ("Spreadsheet"): one sheet of text cells the analyst
// opens from a benchmark matrix or an exchange file, edits by typing, pasting and deleting,
// reshapes (insert, delete, resize), formats and saves. Up to 16 such windows are open at
// once (SheetWindows).
//
// The view draws Cells() with a header row and column of its own numbering the sheet's rows
// and columns (sheet cell (r, c) at grid cell (r + 1, c + 1)), shows the small dialogs
// ("Go to", "Insert", "Delete", "Resize", "Number Format") with the presets given here and
// passes their numbers in, and forwards keys, clicks and clipboard commands. The file
// dialogs, "What to save" and the description dialog come in through SheetDialogs;
// questions and messages go through the session's Ui.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/grid.h"
#include "model/session.h"
#include "shell/recent_files.h"
#include "spreadsheet/sheet_files.h"

namespace parvane {

inline constexpr char kSheetCaption[] = "Spreadsheet ";
inline constexpr char kSaveQuestion[] = "Save it now?";
inline constexpr char kConfirmActionTitle[] = "Confirm action";
inline constexpr char kExitConfirmTitle[] = "Exit Confirm";
/// Closing one window while the program stays open.
inline constexpr char kCloseConfirmTitle[] = "Close Confirm";
inline constexpr char kScientificFormat[] = "0.000000E+00";
/// The text whose width a data column gets when there is no display format.
inline constexpr char kUnformattedWidthSample[] = "123456789.12345678910";
/// Column headings longer than this are cut rather than widening the column further.
inline constexpr std::size_t kWidestHeadingChars = 24;
/// Most undo states a window keeps.
inline constexpr int kUndoDepth = 10;
/// Rows and columns of a new, empty sheet (R and C).
inline constexpr int kNewSheetRows = 20;
inline constexpr int kNewSheetCols = 10;

inline constexpr char kSheetOpenFilter[] =
    "data interchange (*.dif)|*.dif|ASCII text (*.txt)|*.txt|Lotus worksheet (*.wk1)|*.wk1|Parvane data "
    "(*.dat)|*.dat|Aggregated files (*.agg)|*.agg|Symmetric files (*.sqr)|*.sqr|Comma-separated values "
    "(*.csv)|*.csv|Text with commas (*.prn)|*.prn";
inline constexpr char kSheetSaveFilter[] =
    "Data interchange (*.dif)|*.dif|ASCII text (*.txt)|*.txt|Lotus worksheet (*.wk1)|*.wk1|Parvane data "
    "(*.dat)|*.dat|Comma-separated values (*.csv)|*.csv|Excel workbook (*.xlsx)|*.xlsx";

/// The dialogs of a spreadsheet window that the view shows.
struct SheetDialogs {
  /// "Save File As ..." proposing a name; the chosen name, or nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& proposed)> saveFileName;
  /// "What to save": true for "Selected Range" (the default), false for "Whole Spreadsheet".
  std::function<bool()> saveSelectedRange;
  /// "Describe the file contents" before a .DAT save (see SheetWriteOptions::describe).
  std::function<std::optional<std::string>(const std::string& description)> describe;
  /// After a write error: the other folder of a full disk (the window's drive-change dialog).
  SaveErrorRecovery recovery;
  /// Width of the digit 9 in the window's font, in twips (WK1 column widths).
  int digitWidthTwips = kTwipsPerCharacter;
};

/// The per-window record of a sheet.
struct SheetRecord {
  std::string fileName;   ///< full path; empty for a new sheet
  bool changed = false;   ///< the sheet differs from its file
  bool untitled = true;   ///< never saved or opened
  bool rangeChosen = false;  ///< the last save dialog chose the selected range
  bool closed = false;    ///< the window was closed; its index may be reused
};

/// Two numbers a small dialog starts with.
struct DialogPreset {
  int first = 0, second = 0;
  bool operator==(const DialogPreset&) const = default;
};

class Sheet {
 public:
  /// An empty sheet of window `index` (0..15). `recent` is the spreadsheet recent-file list
  /// the window adds opened and saved files to (may be null).
  Sheet(Session& session, int index, SheetDialogs dialogs = {}, RecentFileList* recent = nullptr);

  int Index() const { return index_; }
  const Grid& Cells() const { return data_.cells; }
  /// Largest row and column index of the sheet.
  int R() const { return data_.cells.Rows() - 1; }
  int C() const { return data_.cells.Cols() - 1; }
  const std::string& Description() const { return data_.description; }
  const SheetRecord& Record() const { return record_; }
  const std::string& Caption() const { return caption_; }
  /// "Matrix size: R x C".
  std::string StatusText() const;
  /// The edit box's text.
  const std::string& EditText() const { return editText_; }
  const std::string& DisplayFormat() const { return displayFormat_; }
  /// The WK1 format code of the display format ("F2"; empty for none).
  const std::string& SheetNumberFormat() const { return numberFormat_; }
  /// Width of the view's header column (row numbers), in twips.
  int HeaderColumnWidth() const;
  bool RowsFrozen() const { return rowsFrozen_; }
  bool ColsFrozen() const { return colsFrozen_; }
  /// "&Both" shows its check mark.
  bool BothFrozen() const { return rowsFrozen_ && colsFrozen_; }
  /// "&Undo" is enabled.
  bool UndoAvailable() const { return !undoDisabled_ && !undo_.empty(); }
  /// "&Redo" is enabled: an undo has not been followed by a new edit.
  bool RedoAvailable() const { return !undoDisabled_ && !redo_.empty(); }
  /// "Disable Undo" is checked.
  bool UndoDisabled() const { return undoDisabled_; }
  /// The cell "Go to" last brought to the top-left of the view.
  GridCell ScrollTarget() const { return scrollTarget_; }

  /// The window comes to the front: the first data cell is selected.
  void Activate();

  // Files.
  /// Opens `path` into this window. A sheet with unsaved changes first asks to save them.
  /// On success the sheet is unchanged, titled with the path and added to the recent files;
  /// the heading row and stub column are frozen. A failed read leaves what was read, with
  /// no file name.
  bool OpenFile(const std::string& path);
  /// Shows `table` (a heading row and a stub column frozen) as an untitled, unchanged sheet
  /// captioned `caption`: a table the program made, for the analyst to read or save.
  void ShowTable(Grid table, const std::string& caption);
  /// "&Save": the chosen range, then the record's file, or Save As for an untitled sheet or
  /// a range.
  bool Save();
  /// "Save &As".
  bool SaveAs();
  /// "&Erase": after the save question, empties every cell and forgets the file.
  bool Erase();
  /// "&Close": asks to save unsaved changes ("Exit Confirm" when the program is `exiting`,
  /// "Close Confirm" otherwise); false when the window stays open.
  bool Close(bool exiting = false);

  // Selection and editing.
  /// A click or an arrow key: `cell` becomes current, its text goes to the edit box, and the
  /// next typed key starts a new entry.
  void Click(GridCell cell);
  void Select(GridSelection selection);
  /// A key typed on the grid, for every selected cell.
  KeyEffect KeyPress(char key);
  /// The edit box got the focus: an undo state is saved.
  void EditBoxFocused();
  /// The edit box's text changed: the current cell gets it, trimmed.
  void EditBoxChanged(const std::string& text);
  /// Delete key and "&Delete": empties the selected cells.
  void DeleteSelection();
  /// "&Copy": the selection as clipboard text.
  std::string Copy() const;
  /// "C&ut": the selection as clipboard text, then emptied.
  std::string Cut();
  /// "&Paste": spreads clipboard text from the selection's top-left cell; what does not
  /// fit is dropped.
  void Paste(const std::string& text);
  /// "&Undo": the newest state's cells get their old text back.
  bool UndoLast();
  /// "&Redo": the cells an undo replaced come back.
  bool RedoLast();
  /// "Disable Undo".
  void ToggleUndoDisabled();
  /// Saves the selection, enlarged by `extraRows` and `extraCols` within the sheet, for undo.
  void SaveUndoState(int extraRows = 0, int extraCols = 0);

  // Shape.
  /// "&Go to": the cell becomes the selection and the view's top-left cell.
  void GoTo(int row, int col);
  /// Presets of "Insert" and "Delete": the selection's height and width (below 2 shows 0).
  DialogPreset InsertDeletePreset() const;
  /// "&Insert row(s) cols(s)": rows above the current row, columns left of the current one.
  void InsertRowsCols(int rows, int cols);
  /// "&Delete row(s) col(s)": rows from the current row, columns from the current column.
  void DeleteRowsCols(int rows, int cols);
  DialogPreset ResizePreset() const { return {R(), C()}; }
  /// "&Resize" to rows x cols (1 to 126 each); asks first when a changed sheet would shrink.
  bool Resize(int rows, int cols);

  // Number formats.
  void SetScientific();
  void SetNoFormatting();
  /// "&Decimal" with `integers` (4..16) and `decimals` (0..16); 0 integers does nothing.
  void SetDecimal(int integers, int decimals);
  /// Shows every non-zero number outside the frozen headings in the display format and
  /// sizes the data columns for it.
  void ApplyNumberFormat();

  // Freeze titles.
  void ToggleFrozenRows();
  void ToggleFrozenCols();
  void ToggleFrozenBoth();

 private:
  /// What a paste says when some of the clipboard's cells fell outside the sheet.
  std::string PasteLeftOutMessage(int cells) const;
  struct UndoState {
    GridSelection rectangle;
    std::string text;
  };
  /// The rectangle's cells as clipboard text.
  UndoState CaptureCells(GridSelection rect) const;
  static void PushState(std::deque<UndoState>& history, UndoState state);
  /// Puts a saved state's text back and makes its rectangle the selection.
  void Restore(const UndoState& state);
  /// Asks `question` + CRCR + "Save it now?" when the sheet has unsaved changes; false when
  /// the caller must stop (Cancel, or a save that failed).
  bool SaveChangesFirst(const std::string& question, const char* title);
  void ChooseSaveRange();
  bool SaveUnderChosenName();
  bool Write(const std::string& path);
  void SetCellText(int r, int c, std::string text);
  void LayOutColumns();
  /// Replaces the cells by `cells`, keeping the window's state; the undo history goes with
  /// the old shape.
  void Reshape(Grid cells);
  /// A cell in full: its number written to round-trip, else its text. The edit box, the
  /// clipboard and undo carry this, so a display format never rounds what they hold.
  std::string ValueText(int r, int c) const;
  /// Shows the numbers of `rect` in the display format (zeros and texts stay as they are).
  /// The grid's number pattern is the display format whenever the sheet's cells are set.
  void FormatCells(GridSelection rect);
  /// Every number outside the frozen headings in the display format; columns sized for it.
  void ShowNumbersInFormat();
  /// A decimal format fitted to the numbers just read, for a sheet whose format the analyst
  /// has not chosen; the sheet does not count as changed.
  void ChooseReadableFormat();
  /// Characters of the longest row name in the frozen stub (0 when the stub is not frozen).
  std::size_t LongestRowName() const;
  int MaxRows() const;
  int MaxCols() const;

  Session& session_;
  int index_;
  SheetDialogs dialogs_;
  RecentFileList* recent_;
  SheetData data_;
  SheetRecord record_;
  SheetSaveRange saveRange_;
  std::string caption_;
  std::string editText_;
  std::string displayFormat_;
  std::string numberFormat_;
  bool rowsFrozen_ = false, colsFrozen_ = false;
  bool undoDisabled_ = false;
  bool formatChosen_ = false;  ///< the analyst picked a display format in this window
  std::deque<UndoState> undo_;
  std::deque<UndoState> redo_;
  GridCell scrollTarget_;
};

}  // namespace parvane
