/*
 * Carries out the grid operations declared beside it. These are saving to a file in the format its
 * extension picks, laying the grid out as a printed text table, building clipboard text from the
 * selection, pasting, and clearing. SaveGrid stores the name in the workspace and then loops,
 * writing each attempt through WriteGridFile. A FileError that carries a system code goes to
 * RecoverFromSaveError, which may replace GridFileName before the next pass. Printing runs
 * PrintedGridTable, then PrintTextTable, and then puts the title ahead of the first page's lines.
 */
#include "results/grid_output.h"

#include "common/file_set_writer.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "shell/dialog_errors.h"

namespace parvane {

namespace {

// Txt, Dif and Csv files are staged in one FileSetWriter and only replace their targets at Commit.
// Wk1 goes through WriteWk1Files, which stages and commits its own set of files. None writes
// nothing.
void WriteGridFile(Session& session, std::string_view title, const Grid& grid, GridFileFormat format,
                   const std::string& path, const GridSaveOptions& options) {
  switch (format) {
    case GridFileFormat::Txt:
    case GridFileFormat::Dif:
    case GridFileFormat::Csv: {
      FileSetWriter files;
      AddGridFiles(files, grid, format, path, options.wk1);
      files.Commit();
      break;
    }
    case GridFileFormat::Wk1:
      WriteWk1Files(grid, path, options.wk1, session.ui, title);
      break;
    case GridFileFormat::None: break;
  }
}

}  // namespace

bool SaveGrid(Session& session, std::string_view title, const Grid& grid, const std::string& fileName,
              const GridSaveOptions& options) {
  if (fileName.empty()) {
    ReportDialogError(session.ui, kSaveFileDialog, 0, fileName);
    return false;
  }
  Workspace& workspace = session.workspace;
  workspace.GridFileName = fileName;
  // The format is the one chosen; a retry under a substitute name writes it again.
  const GridFileFormat format = GridFormatOf(fileName);
  if (format == GridFileFormat::None) return false;
  // The path is read again from GridFileName on every pass, because RecoverFromSaveError may have
  // put a new name there.
  for (;;) {
    const std::string path = workspace.GridFileName;
    try {
      BusyCaption busy(session.ui, "Saving " + path + "...");
      WriteGridFile(session, title, grid, format, path, options);
      return true;
    } catch (const FileError& e) {
      if (!e.Code()) {  // not the system's failure: nothing to retry
        session.ui.Show(path + kCR + e.what(), kFileErrorTitle, MessageIcon::Warning);
        return false;
      }
      // A false answer from recovery ends the save as failed. A true answer loops and writes the
      // whole file again.
      if (!RecoverFromSaveError(e.Code(), workspace, session.ui, title, options.recovery)) return false;
    }
  }
}

TextTable PrintedGridTable(const Grid& grid) {
  const std::vector<std::size_t> widths = PrintedColumnWidths(grid);
  TextTable table(static_cast<std::size_t>(grid.Rows()));
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) {
      // Row 0 holds headings and column 0 holds labels, so both are left-justified. Every other
      // cell is right-justified within the column width, so numbers line up.
      const TextAlign align = r == 0 || c == 0 ? TextAlign::Left : TextAlign::Right;
      table[static_cast<std::size_t>(r)].push_back(FitText(grid.Text(r, c), widths[static_cast<std::size_t>(c)], align));
    }
  return table;
}

std::vector<TextPage> PrintGrid(const Grid& grid, std::string_view title, std::string_view subtitle,
                                const PageMetrics& page) {
  std::vector<TextPage> pages = PrintTextTable(PrintedGridTable(grid), subtitle, page);
  // An empty layout still gets one page carrying the subtitle, so pages.front() below always
  // exists for the title.
  if (pages.empty()) pages.push_back({{}, std::string(subtitle)});
  pages.front().lines.insert(pages.front().lines.begin(), std::string(title));
  return pages;
}

std::string CopyGridSelection(const Grid& grid) {
  return CopyGridSelection(grid, [&grid](int r, int c) { return grid.Text(r, c); });
}

std::string CopyGridSelection(const Grid& grid, const std::function<std::string(int, int)>& cellText) {
  const GridSelection& s = grid.Selection();
  std::string text;
  // Rows are first joined by a bare CR, and a second pass puts an LF after every CR, including any
  // CR inside a cell's own text. For example, a 2x2 selection a, b, c, d gives "a\tb\r\nc\td".
  for (int r = s.top; r <= s.bottom; ++r) {
    if (r > s.top) text += '\r';
    for (int c = s.left; c <= s.right; ++c) {
      if (c > s.left) text += '\t';
      text += cellText(r, c);
    }
  }
  std::string withLineFeeds;
  for (const char ch : text) {
    withLineFeeds += ch;
    if (ch == '\r') withLineFeeds += '\n';
  }
  return withLineFeeds;
}

int PasteIntoGrid(Grid& grid, std::string_view text) {
  if (text.empty()) return 0;  // an empty clipboard leaves the current cell as it is
  // Returns the number of cells skipped because they fell outside the grid.
  return grid.PasteFromTopLeft(ClipboardPasteText(text));
}

void ClearGrid(Grid& grid) { grid.ClearAll(); }

}  // namespace parvane
