/*
 * Lays a text table out as printed pages. ColumnBlocks splits the columns after column 0 into
 * blocks that fit the printable width, and RowsPerPage sets how many body rows fit a page.
 * PrintTextTable then emits one page for each band of rows and each column block, taking the row
 * bands in order and the blocks in order within each band. Every page repeats row 0 as its heading
 * and column 0 as the row labels.
 */
#include "results/text_pages.h"

#include <algorithm>

namespace parvane {

namespace {

/// Width of a column in characters: its widest cell.
std::size_t ColumnChars(const TextTable& table, std::size_t col) {
  // Rows too short to reach `col` count as empty. Widths are in bytes of the string.
  std::size_t width = 0;
  for (const std::vector<std::string>& row : table)
    if (col < row.size()) width = std::max(width, row[col].size());
  return width;
}

/// Blocks of columns after column 0 that each fit the printable width.
std::vector<std::vector<std::size_t>> ColumnBlocks(const TextTable& table, const PageMetrics& page) {
  std::size_t cols = 0;
  for (const std::vector<std::string>& row : table) cols = std::max(cols, row.size());
  // With the default metrics: 12240 - 2048 = 10192 twips, about 70 characters at 144 twips each.
  const long long limit = page.widthTwips - 2 * kPrintMarginTwips;
  const long long first = static_cast<long long>(ColumnChars(table, 0)) * page.charWidthTwips;
  std::vector<std::vector<std::size_t>> blocks;
  std::size_t col = 1;
  // The do-while makes at least one block, even when the table has only column 0; that block is
  // empty.
  do {
    std::vector<std::size_t> block;
    long long width = first;
    // A block always takes its first column, even if column 0 alone exceeds the limit, so every
    // pass moves `col` forward.
    while (col < cols && (block.empty() || width < limit)) {
      // The extra character is the blank that separates this column from the one before it.
      width += static_cast<long long>(ColumnChars(table, col) + 1) * page.charWidthTwips;
      block.push_back(col++);
    }
    blocks.push_back(std::move(block));
  } while (col < cols);
  return blocks;
}

std::string Line(const std::vector<std::string>& row, const std::vector<std::size_t>& block) {
  std::string line = row.empty() ? std::string() : row[0];
  for (const std::size_t col : block) line += " " + (col < row.size() ? row[col] : std::string());
  return line;
}

}  // namespace

int RowsPerPage(const PageMetrics& page) {
  // The max guards against a zero line height. With the defaults, (15840 - 2048) / 240 = 57 lines,
  // less 2 gives 55 rows.
  const int lines = (page.heightTwips - 2 * kPrintMarginTwips) / std::max(page.lineHeightTwips, 1);
  return std::max(lines - 2, 1);
}

std::vector<TextPage> PrintTextTable(const TextTable& table, std::string_view footer, const PageMetrics& page) {
  std::vector<TextPage> pages;
  if (table.empty()) return pages;
  const std::vector<std::vector<std::size_t>> blocks = ColumnBlocks(table, page);
  const std::size_t perPage = static_cast<std::size_t>(RowsPerPage(page));
  // Body rows start at 1 because row 0 is the heading, so a table with only a heading row yields
  // no pages.
  for (std::size_t first = 1; first < table.size(); first += perPage) {
    const std::size_t last = std::min(first + perPage, table.size());
    for (const std::vector<std::size_t>& block : blocks) {
      TextPage printed;
      printed.lines.push_back(Line(table[0], block));
      for (std::size_t r = first; r < last; ++r) printed.lines.push_back(Line(table[r], block));
      printed.footer = footer;
      pages.push_back(std::move(printed));
    }
  }
  return pages;
}

}  // namespace parvane
