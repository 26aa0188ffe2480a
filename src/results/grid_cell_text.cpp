/*
 * Implements the cell-text helpers the grid writers use.
 */
#include "results/grid_cell_text.h"

#include "common/numbers.h"

namespace parvane {

std::optional<double> WholeNumber(std::string_view text) { return ParseTypedNumber(TrimBlanks(text)); }

std::string DoubledQuotes(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    // Example: a"b becomes a""b.
    if (c == '"') out += '"';
  }
  return out;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  // A CR LF pair becomes two blanks, so the text keeps its length.
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace parvane
