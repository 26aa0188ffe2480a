#pragma once
// Tables of texts for the printer: every cell padded or cut to its column's width, so that
// joined by blanks the columns line up in a fixed-pitch font.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"

namespace parvane {

/// Rows of cells, every cell of a column as wide as the column.
using TextTable = std::vector<std::vector<std::string>>;

/// A column's printed width is its longest text, but never more than this.
inline constexpr std::size_t kMaxPrintedColumnWidth = 20;

/// `text` padded with blanks to `width`, or cut to it.
std::string FitText(std::string_view text, std::size_t width, TextAlign align);

/// Each column's printed width: its longest text, capped at kMaxPrintedColumnWidth.
std::vector<std::size_t> PrintedColumnWidths(const Grid& grid);

/// Each row's cells joined by single blanks.
std::vector<std::string> TextTableLines(const TextTable& table);

}  // namespace parvane
