#pragma once
// Printed tables as pages of text: the layout of the printer output, so that a view only
// draws lines and the layout can be checked without a printer.

#include <string>
#include <string_view>
#include <vector>

#include "common/text_table.h"

namespace parvane {

/// The printer's page and the printing font, in twips. The tables are laid out for a
/// fixed-pitch font: every character is as wide as the digit 9 and a line as high as "T".
struct PageMetrics {
  int widthTwips = 12240;     ///< 8.5 inches
  int heightTwips = 15840;    ///< 11 inches
  int charWidthTwips = 144;   ///< 10 characters an inch
  int lineHeightTwips = 240;  ///< 6 lines an inch
};

/// Margin the layout keeps free on each side: 1024 twips, so 2048 across and down.
inline constexpr int kPrintMarginTwips = 1024;

/// One printed page: its lines from the top margin, then the footer below them.
struct TextPage {
  std::vector<std::string> lines;
  std::string footer;
};

/// Rows of `table` below row 0 that fit one page: the page height less both margins, in
/// lines, less 2 (at least 1, so that a tiny page still makes progress).
int RowsPerPage(const PageMetrics& page);

/// The pages that printing a prepared text table gives. Lays out the table (every cell of a column equally wide): the rows after the
/// heading row go into pages of RowsPerPage rows; within a page the columns go into blocks
/// that fill the page width (column 0 plus the following columns, each with one blank, while
/// the running width is below the printable width; the column that crosses it still belongs
/// to the block). Each block becomes one page holding the heading row and the page's rows,
/// every line column 0 and the block's columns joined by single blanks, then `footer`.
std::vector<TextPage> PrintTextTable(const TextTable& table, std::string_view footer, const PageMetrics& page = {});

}  // namespace parvane
