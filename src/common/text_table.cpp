/*
 * Pads or cuts cell texts to column widths and joins them into lines, so columns line up; widths
 * come from a Grid's texts, capped at kMaxPrintedColumnWidth.
 */
#include "common/text_table.h"

#include <algorithm>

namespace parvane {

std::string FitText(std::string_view text, std::size_t width, TextAlign align) {
  // The cut comes first, so `width - cell.size()` cannot go below zero: "abcdef" at width 4
  // becomes "abcd" with no padding.
  std::string cell(text.substr(0, width));
  const std::string padding(width - cell.size(), ' ');
  // Left puts the blanks after the text; any other alignment puts them before it, so "ab" at width
  // 4 becomes "ab  " or "  ab".
  return align == TextAlign::Left ? cell + padding : padding + cell;
}

std::vector<std::size_t> PrintedColumnWidths(const Grid& grid) {
  std::vector<std::size_t> widths(static_cast<std::size_t>(grid.Cols()), 0);
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) {
      std::size_t& width = widths[static_cast<std::size_t>(c)];
      // A column's width is its longest text, capped at the limit; a grid with no rows leaves
      // every width 0.
      width = std::max(width, std::min(grid.Text(r, c).size(), kMaxPrintedColumnWidth));
    }
  return widths;
}

std::vector<std::string> TextTableLines(const TextTable& table) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& row : table) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) line += (c > 0 ? " " : "") + row[c];
    lines.push_back(line);
  }
  return lines;
}

}  // namespace parvane
