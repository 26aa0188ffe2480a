#pragma once
// The rows file of a sweep: CSV (RFC 4180, CR LF), one header line and one row per draw:
//   draw, draws, design, weight, the values drawn, the figures, base passes, policy
//   passes, policy method, status ("solved" or "failed"), message
// Numbers are written in the file form (the shortest text that reads back to the same
// double, locale-free), so rows are identical whichever process or thread wrote them; a
// figure that cannot be computed is an empty cell.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sensitivity/draws.h"
#include "sensitivity/sweep_draw.h"

namespace parvane::sensitivity {

/// The fixed columns before the values drawn and after the figures.
inline constexpr int kLeadColumns = 4;
inline constexpr int kTrailColumns = 5;
inline constexpr char kSolvedStatus[] = "solved";

/// The header's cells.
std::vector<std::string> RowHeader(const std::vector<Dimension>& dimensions, const std::vector<FigureColumn>& figures);

/// One draw's cells.
std::vector<std::string> RowCells(const SweepPlan& plan, const std::vector<Dimension>& dimensions,
                                  std::size_t figureCount, int draw, const std::vector<double>& values,
                                  const DrawOutcome& outcome);

/// Cells as one CSV line ending in CR LF: a cell holding a comma, a quote or a line break is
/// quoted, its quotes doubled.
std::string CsvLine(const std::vector<std::string>& cells);

/// The cells of one CSV line (without its line end); nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line);

/// A rows file as read back. A last line without its line end (a write cut short) is not
/// a row: `partialTail` holds its length, so that a resumed sweep can cut it off.
struct RowsFile {
  std::vector<std::string> header;
  std::map<int, std::vector<std::string>> rows;  ///< by draw number
  std::size_t wholeLength = 0;  ///< bytes up to the end of the last whole line
  std::size_t partialTail = 0;
};

/// Reads the text of a rows file. False with `error` for a header that is missing or not
/// `expectedHeader` (when given), a row with another number of cells, a draw number that is
/// not a whole number from 1 to its draws cell, or a draw that appears twice.
bool ParseRows(std::string_view text, const std::vector<std::string>* expectedHeader, RowsFile& file, std::string& error);

}  // namespace parvane::sensitivity
