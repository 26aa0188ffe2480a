#pragma once
// The three forms in which the program writes numbers: the file form (exact), `Str` for
// messages and captions, and display patterns for table cells.

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace parvane {

/// The shortest text that reads back to exactly `x`: integers without a point, "." as the
/// decimal separator, an exponent as E+nn / E-nn. Negative zero is written "0".
std::string FormatFileNumber(double x);

/// Room FormatFileNumber's text needs at most.
inline constexpr std::size_t kFileNumberRoom = 32;

/// FormatFileNumber's text written at `first` (which has kFileNumberRoom characters of
/// room), for writers that build a file in one buffer; returns the end of the text.
char* WriteFileNumber(char* first, double x);

/// Reads a number in any form the files use: leading and trailing blanks, an optional sign,
/// ".5", "1E+03", "1e-5", "2.". Nothing else may follow. Empty when the text is not a finite
/// number: "inf", "nan" and numbers beyond the range of doubles ("1e999") are refused, since
/// no computation of the program can use them. Every reader of numbers goes through here.
std::optional<double> ParseNumber(std::string_view text);

/// Reads a number a user typed into a cell or box: what ParseNumber reads, and also the same
/// with one decimal comma in place of the point ("0,5", "-1,5E-3"), as the keyboards of
/// comma-decimal locales type it. The program shows and writes a point everywhere, whatever the
/// locale; a text with a comma and a point, or with two commas, is not a number.
std::optional<double> ParseTypedNumber(std::string_view text);

/// The key a cell or box that holds only numbers takes for `key`: a comma (the decimal key of a
/// comma-decimal keyboard's keypad) stands for the decimal point.
constexpr char DecimalKey(char key) { return key == ',' ? '.' : key; }

/// True when `text` has the form of a number but is not finite or out of range ("inf",
/// "-NaN", "1e999"): lets a message say why it was refused.
bool IsNonFiniteNumber(std::string_view text);

/// "inf", "-inf" or "nan" for a value that is not finite (for messages).
std::string FormatNonFinite(double x);

/// A number for messages and captions: at most 15 significant digits, preceded by a blank
/// when it is not negative (so " 3", "-0.25", " 1.5E+20").
std::string Str(double x);

/// `x` in scientific form with `decimals` digits after the point and an exponent of at least
/// two digits ("1.234560E+05", "-2.500000E-03"), whatever the process's locale.
std::string FormatScientific(double x, int decimals);

/// Formats `x` with a display pattern, whatever the process's locale: "#" an optional digit, "0" a required digit, "." the
/// decimal point, "," (among the integer digits) thousands grouping, every other character
/// copied. A pattern ending in "%" shows x times 100. The minus sign goes just before the
/// digits, and a value that rounds to zero shows no sign.
std::string FormatPattern(double x, std::string_view pattern);

/// What a table shows for a figure that is not a finite number (never "nan" or "inf").
inline constexpr char kNotComputedMark[] = "not computed";

/// True when a figure cannot be shown as a number.
inline bool Uncomputable(double value) { return !std::isfinite(value); }

/// Text of a table cell: the figure in `pattern`, or kNotComputedMark.
inline std::string FigureText(double value, std::string_view pattern) {
  return Uncomputable(value) ? kNotComputedMark : FormatPattern(value, pattern);
}

}  // namespace parvane
