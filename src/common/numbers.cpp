/*
 * Writes and reads numbers with to_chars and from_chars, which ignore the locale, so a point is
 * always the decimal separator. The file form is the shortest text that reads back exactly, Str
 * gives 15 significant digits after a sign place, and FormatPattern lays digits into a display
 * pattern. Readers trim blanks and a leading plus before handing the text to from_chars.
 * ParseTypedNumber retries a text with its comma made a point, and IsNonFiniteNumber tells why a
 * text ParseNumber refused was refused.
 */
#include "common/numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace parvane {

namespace {

/// to_chars writes "1e-05"; the files and messages use "1E-05".
void UpperCaseExponent(char* first, char* last) {
  for (char* p = first; p != last; ++p)
    if (*p == 'e') *p = 'E';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

char* WriteFileNumber(char* first, double x) {
  // Also catches negative zero (-0 == 0), which to_chars would write "-0".
  if (x == 0) {
    *first = '0';
    return first + 1;
  }
  // Without a format or precision, to_chars writes the shortest text that reads back as x.
  const auto result = std::to_chars(first, first + kFileNumberRoom, x);
  UpperCaseExponent(first, result.ptr);
  return result.ptr;
}

std::string FormatFileNumber(double x) {
  std::array<char, kFileNumberRoom> buffer{};
  return std::string(buffer.data(), WriteFileNumber(buffer.data(), x));
}

std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes no plus sign, so one is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be read: "1.5x" is refused.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // from_chars reads "inf" and "nan"; they are refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ParseTypedNumber(std::string_view text) {
  if (const std::optional<double> value = ParseNumber(text)) return value;
  // Only a text with exactly one comma and no point is retried: "0,5" becomes "0.5", while
  // "1,000.5" and "1,2,3" are refused.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
      text.find('.') != std::string_view::npos)
    return std::nullopt;
  std::string withPoint(text);
  withPoint[comma] = '.';
  return ParseNumber(withPoint);
}

bool IsNonFiniteNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // An empty text, or one with characters left over, does not have the form of a number.
  if (result.ptr != text.data() + text.size() || text.empty()) return false;
  // Out of range towards zero ("1e-999") is not a magnitude the files lose; only overflow is.
  const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
  // "1e999" overflows and reports out of range; "inf" and "nan" read without error but are not
  // finite.
  return (result.ec == std::errc::result_out_of_range && !tiny) ||
         (result.ec == std::errc() && !std::isfinite(value));
}

std::string FormatNonFinite(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  return FormatFileNumber(x);
}

std::string Str(double x) {
  // Assigning 0 drops the sign of negative zero.
  if (x == 0) x = 0;  // no "-0"
  std::array<char, 64> buffer{};
  buffer[0] = ' ';
  // A non-negative number is written after the blank at index 0; a negative one overwrites the
  // blank with its minus, so Str(3) is " 3" and Str(-0.25) is "-0.25".
  char* first = x < 0 ? buffer.data() : buffer.data() + 1;
  const auto result = std::to_chars(first, buffer.data() + buffer.size(), x,
                                    std::chars_format::general, 15);
  UpperCaseExponent(first, result.ptr);
  return std::string(buffer.data(), result.ptr);
}

std::string FormatScientific(double x, int decimals) {
  if (!std::isfinite(x)) return FormatNonFinite(x);
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                    std::chars_format::scientific, decimals);
  UpperCaseExponent(buffer.data(), result.ptr);
  return std::string(buffer.data(), result.ptr);
}

std::string FormatPattern(double x, std::string_view pattern) {
  const auto isDigitMark = [](char c) { return c == '#' || c == '0'; };
  // A pattern with no "#" or "0" is shown as it stands, whatever x is.
  const std::size_t first = pattern.find_first_of("#0");
  if (first == std::string_view::npos) return std::string(pattern);
  std::size_t last = pattern.find_last_of("#0");
  // A decimal point right after the last digit mark belongs to the number ("#.").
  if (last + 1 < pattern.size() && pattern[last + 1] == '.') ++last;
  const std::string_view prefix = pattern.substr(0, first);
  const std::string_view number = pattern.substr(first, last - first + 1);
  const std::string_view suffix = pattern.substr(last + 1);

  // With "0.0%", 0.125 is shown as 12.5.
  if (!pattern.empty() && pattern.back() == '%') x *= 100;
  if (std::isnan(x)) return std::string(prefix) + "NaN" + std::string(suffix);
  if (std::isinf(x)) return std::string(prefix) + (x < 0 ? "-Inf" : "Inf") + std::string(suffix);

  const std::size_t point = number.find('.');
  const std::string_view intMarks = number.substr(0, point);
  const std::string_view fracMarks =
      point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
  // Counts digit marks after the point, and the required decimals up to the last "0". For "0.0#":
  // decimals 2, requiredDecimals 1, requiredIntDigits 1.
  int decimals = 0, requiredDecimals = 0, requiredIntDigits = 0;
  for (char c : fracMarks) {
    if (!isDigitMark(c)) continue;
    ++decimals;
    if (c == '0') requiredDecimals = decimals;
  }
  for (char c : intMarks)
    if (c == '0') ++requiredIntDigits;
  const bool grouping = intMarks.find(',') != std::string_view::npos;

  // to_chars, unlike printf, writes a point whatever locale the application has set.
  std::array<char, 400> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x), std::chars_format::fixed, decimals);
  // If to_chars fails, the digits are left empty.
  std::string digits(buffer.data(), written.ec == std::errc() ? written.ptr : buffer.data());
  const std::size_t dot = digits.find('.');
  std::string intDigits = digits.substr(0, dot);
  std::string fracDigits = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
  // With "0.00", -0.004 rounds to "0.00" and so gets no minus.
  const bool roundsToZero = intDigits.find_first_not_of('0') == std::string::npos &&
                            fracDigits.find_first_not_of('0') == std::string::npos;

  // With "0.0#", 1.50 is trimmed to "1.5" and 1.00 to "1.0", since one decimal is required.
  while (static_cast<int>(fracDigits.size()) > requiredDecimals && fracDigits.back() == '0')
    fracDigits.pop_back();
  // A lone "0" is dropped and then padded back to the required digits: 0.5 gives ".5" with "#.##"
  // and "0.5" with "0.##".
  if (intDigits == "0") intDigits.clear();
  if (static_cast<int>(intDigits.size()) < requiredIntDigits)
    intDigits.insert(0, static_cast<std::size_t>(requiredIntDigits) - intDigits.size(), '0');
  // Commas go every three digits from the right: "1234567" gets them at 4 and then 1, giving
  // "1,234,567".
  if (grouping)
    for (int pos = static_cast<int>(intDigits.size()) - 3; pos > 0; pos -= 3)
      intDigits.insert(static_cast<std::size_t>(pos), 1, ',');

  std::string out(prefix);
  if (x < 0 && !roundsToZero) out += '-';
  out += intDigits;
  // The point is written whenever the pattern has one, even with no decimals: "#." shows 3 as
  // "3.".
  if (point != std::string_view::npos) out += '.' + fracDigits;
  out += suffix;
  return out;
}

}  // namespace parvane
