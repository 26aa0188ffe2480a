#pragma once
// How the grid file writers read a cell's text: trimmed, as a number when all of it is
// one, and made safe for one quoted line.

#include <optional>
#include <string>
#include <string_view>

namespace parvane {

/// `text` without leading and trailing blanks. Inline: the sheet readers trim every index
/// of a cell list with it.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

/// The number `text` holds when the whole (trimmed) text is one: "0.5", "-3", "1E+03", or
/// "0,5" as a comma-decimal keyboard types it (ParseTypedNumber). A text
/// that only starts with a number ("1,234.50", "12.5%", "3 Persons") is not one: reading its
/// first digits would write a different number than the grid shows.
std::optional<double> WholeNumber(std::string_view text);

/// Every double quote doubled, as quoted strings of DIF and CSV files hold them.
std::string DoubledQuotes(std::string_view text);

/// Carriage returns and line feeds replaced by blanks, so that a cell stays on its line of
/// a line-based file.
std::string OneLine(std::string_view text);

}  // namespace parvane
