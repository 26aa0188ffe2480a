/*
 * Builds and reads the CSV rows file of a sweep, one row per draw. RowHeader and RowCells produce
 * cell lists of the same shape: four lead columns, one column per dimension value, one per figure,
 * then five trail columns. CsvLine turns cells into a quoted CR LF line, and SplitCsvLine undoes
 * that for one line. ParseRows reads a whole file back: it checks the header first, keys each row
 * by its draw number, and records how many bytes form whole lines, so that a resumed sweep can cut
 * off a last line that was only partly written.
 */
#include "sensitivity/sweep_rows.h"

#include <cmath>

#include "common/numbers.h"
#include "simulation/run_settings.h"

namespace parvane::sensitivity {

namespace {

// A NaN or infinite value becomes an empty cell, so an uncomputable number never appears as text
// in the file.
std::string NumberCell(double x) { return std::isfinite(x) ? FormatFileNumber(x) : std::string(); }

// Accepts only ASCII digits, and at most nine of them, so std::stoi cannot overflow an int
// (999999999 still fits); "", "-1", "+3" and "1.0" are rejected, while "007" reads as 7.
bool WholeNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::stoi(text);
  return true;
}

}  // namespace

std::vector<std::string> RowHeader(const std::vector<Dimension>& dimensions, const std::vector<FigureColumn>& figures) {
  std::vector<std::string> header = {"draw", "draws", "design", "weight"};
  for (const Dimension& d : dimensions) header.push_back(d.name);
  for (const FigureColumn& f : figures) header.push_back(f.title);
  for (const char* t : {"base passes", "policy passes", "policy method", "status", "message"}) header.push_back(t);
  return header;
}

std::vector<std::string> RowCells(const SweepPlan& plan, const std::vector<Dimension>& dimensions,
                                  std::size_t figureCount, int draw, const std::vector<double>& values,
                                  const DrawOutcome& outcome) {
  // The draw count and weight come from the plan and are repeated on every row; the weight goes
  // through NumberCell, so a non-finite weight leaves its cell empty.
  std::vector<std::string> cells = {std::to_string(draw), std::to_string(DrawCount(plan, dimensions)),
                                    DesignName(plan.design), NumberCell(DrawWeight(plan, dimensions))};
  for (double v : values) cells.push_back(NumberCell(v));
  // Exactly figureCount figure cells are written even when the draw failed or produced fewer
  // figures, so every row keeps the header's width, which ParseRows requires.
  for (std::size_t k = 0; k < figureCount; ++k)
    cells.push_back(outcome.solved && k < outcome.figures.size() ? NumberCell(outcome.figures[k]) : std::string());
  // Base passes are written for every draw, but the policy cells only for a solved one.
  cells.push_back(std::to_string(outcome.base.passes));
  cells.push_back(outcome.solved ? std::to_string(outcome.policy.passes) : std::string());
  cells.push_back(outcome.solved ? SolveMethodName(outcome.policy.method) : "");
  // SummarizeRows compares this cell with kSolvedStatus to count a row as solved.
  cells.push_back(outcome.solved ? kSolvedStatus : "failed");
  cells.push_back(outcome.message);
  return cells;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) line += ',';
    const std::string& cell = cells[k];
    // A cell without a comma, quote, CR or LF is written bare; otherwise it is wrapped in quotes
    // with each quote doubled, so a"b, becomes "a""b,".
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
      line += cell;
      continue;
    }
    line += '"';
    for (char c : cell) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  // Every line ends with CR LF, the last one included.
  return line + "\r\n";
}

std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line) {
  // Starting with one empty cell makes an empty line one empty cell and "a," two cells; a quote
  // opens quoting even in mid-cell, so a"b,c" reads as the single cell ab,c.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quoted) {
      if (c != '"') cells.back() += c;
      else if (k + 1 < line.size() && line[k + 1] == '"') cells.back() += line[++k];
      else quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  // A line that ends while still inside quotes yields nothing.
  if (quoted) return std::nullopt;
  return cells;
}

bool ParseRows(std::string_view text, const std::vector<std::string>* expectedHeader, RowsFile& file, std::string& error) {
  // Reset first so nothing from an earlier use of `file` survives.
  file = RowsFile{};
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Text after the last '\n' is not parsed; only its length is recorded, and wholeLength stays
    // at the end of the last accepted line. For example, "h\r\n1,2" leaves a tail of 3.
    if (end == std::string_view::npos) {
      file.partialTail = text.size() - start;
      break;
    }
    std::string_view line = text.substr(start, end - start);
    // Dropping the CR lets cells of CR LF lines compare equal to the header's cells.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++lineNumber;
    const std::optional<std::vector<std::string>> cells = SplitCsvLine(line);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (!cells) {
      error = where + "a quote is not closed";
      return false;
    }
    if (lineNumber == 1) {
      if (expectedHeader != nullptr && *cells != *expectedHeader) {
        error = "its header is not that of this sweep (other varied groups or figures)";
        return false;
      }
      // A rows file needs at least 9 cells (4 lead plus 5 trail), and its first cell must be
      // "draw".
      if (cells->size() < static_cast<std::size_t>(kLeadColumns + kTrailColumns) || cells->front() != "draw") {
        error = "it is not the rows file of a sweep";
        return false;
      }
      file.header = *cells;
      // wholeLength advances only past lines that passed every check.
      file.wholeLength = start;
      continue;
    }
    int draw = 0, draws = 0;
    if (cells->size() != file.header.size()) {
      error = where + std::to_string(cells->size()) + " cells where the header has " + std::to_string(file.header.size());
      return false;
    }
    // The draw must lie from 1 to its own row's draws cell, so draw 5 with draws 4 is rejected;
    // the draws cell is not compared across rows.
    if (!WholeNumber((*cells)[0], draw) || !WholeNumber((*cells)[1], draws) || draw < 1 || draw > draws) {
      error = where + "\"" + (*cells)[0] + "\" is not the number of a draw";
      return false;
    }
    // The map is keyed by draw number, so emplace reports a duplicate draw through its second
    // member.
    if (!file.rows.emplace(draw, *cells).second) {
      error = where + "draw " + std::to_string(draw) + " appears twice";
      return false;
    }
    file.wholeLength = start;
  }
  // If the only content is an unfinished first line, parsing succeeds with an empty header and
  // partialTail set. `error` must be empty on entry, since the result is read from it.
  if (file.header.empty() && file.partialTail == 0) error = "it has no header";
  return error.empty();
}

}  // namespace parvane::sensitivity
