#pragma once
// A table grid as plain data: text cells with heading rows and columns, a current cell, a
// rectangular selection, and per column a width and an alignment. Every window that shows
// a table keeps one; views draw it, the grid output saves, prints and copies it. A cell may
// also carry the number its text shows, so that exports can write it at full precision.
// What an edit means (which cells may change, what a change sets off) is the window's
// business.
//
// A grid holds thousands to millions of cells, most of them numbers: a cell is a double and a
// byte saying what it is, and only a cell with a text of its own keeps a string. The text of a
// number cell is made when it is first asked for (a view asks only for the cells in sight).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace parvane {

/// Twips a character of a width sample is taken to need; a view converts twips to pixels
/// with the screen's logical resolution (1440 twips an inch).
inline constexpr int kTwipsPerCharacter = 120;

enum class TextAlign { Left, Right };

/// What "<" and ">" take from or add to the width of the selected columns.
inline constexpr int kColumnWidthStep = 50;

/// What became of a key press or click on an editable grid, for the view.
enum class KeyEffect {
  Handled,   ///< the controller acted on it
  Beep,      ///< refused: the view beeps
  PassedOn,  ///< not the controller's: the view handles it as usual
};

/// One cell of a grid, 0-based; row 0 is the heading row.
struct GridCell {
  int row = 0;
  int col = 0;
  bool operator==(const GridCell&) const = default;
};

/// An inclusive rectangle of cells.
struct GridSelection {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const GridSelection&) const = default;
};

/// The number a cell holds: the whole text as a typed number ("0,5" is 0.5), else read as far
/// as the text is a number: "" and "." are 0, "1.5x" is 1.5.
double CellNumber(std::string_view text);

/// Clipboard text for PasteFromTopLeft: every line end a carriage return (other programs end
/// lines with a line feed alone), ending in a tab or carriage return so that its last cell is
/// taken.
std::string ClipboardPasteText(std::string_view clipboard);

/// The value a cell stands for: `stored` while the cell still shows it in `pattern`, so that
/// showing a value and reading it back does not round it to the display; else the number
/// typed.
double TypedOrStored(std::string_view text, double stored, std::string_view pattern);

/// `value` shown in a display pattern: the file form (FormatFileNumber) for an empty pattern,
/// scientific with the pattern's decimals for a pattern with an exponent ("0.000000E+00"),
/// else FormatPattern.
std::string PatternNumber(double value, std::string_view pattern);

class Grid {
 public:
  /// A grid of `rows` x `cols` empty cells whose first `fixedRows` rows and `fixedCols`
  /// columns are headings; the current cell is the first cell below and right of them.
  /// Column 0 is left-aligned, the others right-aligned.
  Grid(int rows, int cols, int fixedRows, int fixedCols);
  Grid() : Grid(1, 1, 0, 0) {}

  int Rows() const { return rows_; }
  /// Makes the grid `rows` rows long (at least 1, and more than its heading rows), keeping
  /// the cells of the rows it keeps; rows added are empty. Rows lie one after another, so no
  /// cell moves. The current cell and the selection are clamped into the grid.
  void SetRowCount(int rows);
  int Cols() const { return cols_; }
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }

  /// Text of a cell; empty for a cell outside the grid.
  const std::string& Text(int row, int col) const;
  /// Sets a cell's text (and forgets its number); a cell outside the grid is ignored.
  void SetText(int row, int col, std::string text);
  /// Sets a cell's text and the number it shows.
  void SetNumber(int row, int col, double value, std::string text);
  /// The number set with the cell's text, until the text changes.
  std::optional<double> Number(int row, int col) const;
  /// Sets a cell to the number `value` shown in the grid's number pattern (NumberPattern);
  /// Number gives `value`, Text its text in the pattern as it is when asked.
  void ShowNumber(int row, int col, double value);
  /// Sets a text cell whose text is the file form of finite `value` (FormatFileNumber), after a
  /// blank when `leadingBlank` and `value` is not negative: a number as a file wrote it, kept
  /// as a double. Number gives nothing, as for any text; NumeralValue gives `value`.
  /// Inline: a file reader sets most cells of a large sheet this way.
  void SetNumeral(int row, int col, double value, bool leadingBlank = false) {
    if (!Inside(row, col)) return;
    const std::size_t i = Index(row, col);
    const Kind kind = leadingBlank ? Kind::BlankNumeral : Kind::Numeral;
    if (kinds_[i] != Kind::Empty) return Put(i, kind, value);
    // An empty cell has no text of its own nor one made for it: nothing to forget.
    kinds_[i] = kind;
    values_[i] = value;
  }
  /// The number whose file form a cell set with SetNumeral shows; nothing for other cells.
  std::optional<double> NumeralValue(int row, int col) const;
  /// Copies cell (row, col) of `from` as it is (text, number or numeral) to (toRow, toCol).
  void CopyCell(const Grid& from, int row, int col, int toRow, int toCol);
  /// The display pattern of the cells set with ShowNumber (PatternNumber; empty: file form).
  const std::string& NumberPattern() const { return numberPattern_; }
  void SetNumberPattern(std::string pattern);

  GridCell Current() const { return current_; }
  const GridSelection& Selection() const { return selection_; }
  /// Makes `cell` current and the selection that one cell (clamped into the grid).
  void SetCurrent(GridCell cell);
  /// Selects a rectangle (clamped into the grid, corners in any order); the current cell
  /// becomes its top-left corner.
  void Select(GridSelection selection);
  /// `s` moved off the heading rows and columns: a selection made by the user never holds
  /// heading cells.
  GridSelection WithoutHeadings(GridSelection s) const;

  /// Width of column `col` in twips (0 outside the grid).
  int ColumnWidth(int col) const;
  void SetColumnWidth(int col, int twips);
  /// Adds `twips` to the width of every selected column whose width stays positive.
  void ChangeSelectedWidths(int twips);
  /// Alignment of column `col`'s cells on screen.
  TextAlign Alignment(int col) const;
  void SetAlignment(int col, TextAlign align);

  /// True (the start) when the next accepted character first clears the selected cells.
  bool freshEntry = true;

  /// Empties every selected cell.
  void ClearSelection();
  /// Empties every cell, headings too, and makes the first cell after the headings current.
  void ClearAll();
  /// Appends `ch` to every selected cell.
  void AppendToSelection(char ch);
  /// Removes the last character of every selected cell that is not empty.
  void BackspaceSelection();

  /// The selection as text: cells separated by a tab, rows by a carriage return and a line
  /// feed (the clipboard form).
  std::string SelectionText() const;
  /// Fills the selection from text in the clipboard form: tabs separate columns, carriage
  /// returns rows, line feeds are ignored; text beyond the selection is dropped.
  void FillSelection(std::string_view text);
  /// Spreads text from the selection's top-left cell: a tab moves a column right, a carriage
  /// return to the next row at the starting column, line feeds are ignored; each cell gets
  /// the text gathered up to its tab or carriage return; cells outside the grid are skipped.
  /// Returns how many cells of the text were skipped.
  int PasteFromTopLeft(std::string_view text);

 private:
  /// What a cell holds; its number is in values_, its own text (Text, Number) in texts_.
  enum class Kind : std::uint8_t {
    Empty,
    Text,          ///< a text of its own
    Number,        ///< a number and the text of its own that shows it (SetNumber)
    Shown,         ///< a number shown in the number pattern (ShowNumber)
    Numeral,       ///< a text that is the file form of its number (SetNumeral)
    BlankNumeral,  ///< the same after a blank when the number is not negative
  };
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row) * cols_ + col; }
  bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
  /// Makes cell `i` a `kind` cell of `value` with no text of its own.
  void Put(std::size_t i, Kind kind, double value);
  /// Makes cell `i` a text cell (or an empty one for an empty text).
  void PutText(std::size_t i, std::string text);
  /// The text a number cell shows, made for cell `i`.
  std::string MadeText(std::size_t i) const;
  template <typename Edit>
  void ForEachSelected(Edit edit);
  /// Returns how many cells of the text fell outside `right`, `bottom` and the grid.
  int SpreadText(std::string_view text, int right, int bottom);

  int rows_, cols_, fixedRows_, fixedCols_;
  std::vector<Kind> kinds_;
  std::vector<double> values_;
  /// Own texts of Text and Number cells, by cell index. An Empty cell has no entry here nor
  /// in made_.
  std::unordered_map<std::size_t, std::string> texts_;
  /// Texts made for Shown and numeral cells when asked; dropped when the cell or the pattern
  /// changes. Nodes do not move, so a text handed out stays valid until then.
  mutable std::unordered_map<std::size_t, std::string> made_;
  std::string numberPattern_;
  std::vector<int> widths_;
  std::vector<TextAlign> aligns_;
  GridCell current_;
  GridSelection selection_;
};

}  // namespace parvane
