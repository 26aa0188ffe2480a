#include "common/shortest_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace parvane {
namespace {

/// `v` in fixed notation with `significant` digits, trailing zeros of the fraction dropped.
std::string FixedWithDigits(double v, int significant) {
  const int decimals = std::max(0, significant - 1 - static_cast<int>(std::floor(std::log10(v))));
  char text[64];
  std::string s(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

/// Texts near `v`'s own: its shortest form, 16 and 17 digits, and the shortest with its last
/// digit moved by one either way (which may or may not read back as v).
std::vector<std::string> TextsNear(double v) {
  char text[64];
  const std::string shortest(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr);
  std::vector<std::string> texts{shortest, FixedWithDigits(v, 16), FixedWithDigits(v, 17)};
  const char last = shortest.back();
  if (shortest.find('.') != std::string::npos && last > '1' && last < '9')
    for (const int step : {-1, 1}) texts.push_back(shortest.substr(0, shortest.size() - 1) + char(last + step));
  return texts;
}

/// A text of TextsNear as the functions take it, with what parsing it and formatting back say.
struct Decimal {
  std::uint64_t digits = 0;
  int fractionDigits = 0;
  double read = 0;           ///< what from_chars reads
  bool writtenBack = false;  ///< formatting `read` gives the text again
};

/// Empty for a text without a point (whole numbers are not asked about).
std::optional<Decimal> DecimalOf(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return std::nullopt;
  Decimal d;
  std::from_chars(text.data(), text.data() + text.size(), d.read);
  for (const char c : text)
    if (c != '.') d.digits = d.digits * 10 + static_cast<unsigned>(c - '0');
  d.fractionDigits = static_cast<int>(text.size() - point - 1);
  char back[64];
  d.writtenBack = std::string(back, std::to_chars(back, back + sizeof back, d.read, std::chars_format::fixed).ptr) == text;
  return d;
}

// Against the definition itself, formatting back: wherever the decision is made it is the
// one formatting gives, and it is made for nearly every text.
TEST(ShortestRoundTripDigits, AgreeWithFormattingBackWhereverTheyDecide) {
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> decade(-9, 14);
  int asked = 0, decided = 0, shortest = 0;
  for (int k = 0; k < 40000; ++k) {
    const double v = mantissa(random) * std::pow(10.0, decade(random));
    for (const std::string& text : TextsNear(v)) {
      const std::optional<Decimal> d = DecimalOf(text);
      if (!d) continue;
      ++asked;
      const std::optional<bool> got = AreShortestRoundTripDigits(d->digits, d->fractionDigits, d->read);
      if (!got) continue;
      ++decided;
      shortest += *got;
      ASSERT_EQ(*got, d->writtenBack) << text << " reads as " << d->read;
    }
  }
  EXPECT_GT(decided, asked * 0.98) << decided << " of " << asked;
  EXPECT_GT(shortest, asked / 5);
  EXPECT_LT(shortest, asked * 4 / 5);
}

/// The decimal `digits` x 10^-`fractionDigits` written out, a point before its fraction.
std::string DecimalText(std::uint64_t digits, int fractionDigits) {
  std::string text = std::to_string(digits);
  if (text.size() <= static_cast<std::size_t>(fractionDigits))
    text.insert(0, static_cast<std::size_t>(fractionDigits) + 1 - text.size(), '0');
  if (fractionDigits > 0) text.insert(text.size() - static_cast<std::size_t>(fractionDigits), ".");
  return text;
}

// Against the parse of the text: digits of every length up to 19, in every scale up to 22
// fraction digits, among them the 16- to 19-digit decimals that round on the way.
TEST(NearestDouble, IsWhatReadingTheTextGivesWheneverItAnswers) {
  std::mt19937_64 random(28);
  int asked = 0, answered = 0;
  for (int length = 1; length <= 19; ++length) {
    std::uniform_int_distribution<std::uint64_t> digitsOfLength(length == 1 ? 0 : static_cast<std::uint64_t>(std::pow(10.0, length - 1)),
                                                                static_cast<std::uint64_t>(std::pow(10.0, length)) - 1);
    for (int fractionDigits = 0; fractionDigits <= 22; ++fractionDigits)
      for (int k = 0; k < 300; ++k) {
        const std::uint64_t digits = digitsOfLength(random);
        const std::string text = DecimalText(digits, fractionDigits);
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        const std::optional<double> got = NearestDouble(digits, fractionDigits);
        if (got) {
          ASSERT_EQ(*got, read) << text;
        }
        // Numbers from 2^53 up, whole and far beyond a sheet's, are left to the parse.
        if (read >= 0x1p53) continue;
        ++asked;
        answered += got.has_value();
      }
  }
  EXPECT_GT(answered, asked * 0.99) << answered << " of " << asked;
  EXPECT_FALSE(NearestDouble(1, 23).has_value());  // 10^23 is not a double
}

// Reading and checking at once gives what parsing the text and formatting it back give.
TEST(ReadDigits, AgreeWithParsingAndFormattingBack) {
  std::mt19937_64 random(29);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> decade(-9, 14);
  int asked = 0, decided = 0;
  for (int k = 0; k < 40000; ++k) {
    for (const std::string& text : TextsNear(mantissa(random) * std::pow(10.0, decade(random)))) {
      const std::optional<Decimal> d = DecimalOf(text);
      if (!d) continue;
      // Beyond 22 fraction digits the text is parsed: nothing to compare.
      const std::optional<DigitsReading> got = ReadDigits(d->digits, d->fractionDigits);
      if (!got) continue;
      ++asked;
      ASSERT_EQ(got->value, d->read) << text;
      if (!got->shortest) continue;
      ++decided;
      ASSERT_EQ(*got->shortest, d->writtenBack) << text << " reads as " << d->read;
    }
  }
  EXPECT_GT(decided, asked * 0.98) << decided << " of " << asked;
}

TEST(ShortestRoundTripDigits, LeaveWhatTheyCannotTellToFormatting) {
  // A power of two: the doubles below it are twice as close as those above.
  EXPECT_FALSE(AreShortestRoundTripDigits(5, 1, 0.5).has_value());
  // Beyond the exact powers of ten, and with no fraction.
  EXPECT_FALSE(AreShortestRoundTripDigits(12345678901234567, 28, 1.2345678901234567e-12).has_value());
  EXPECT_FALSE(AreShortestRoundTripDigits(3, 0, 3.0).has_value());
  // Not positive, or subnormal.
  EXPECT_FALSE(AreShortestRoundTripDigits(1, 1, -0.1).has_value());
  EXPECT_FALSE(AreShortestRoundTripDigits(1, 1, 1e-310).has_value());
  EXPECT_FALSE(AreShortestRoundTripDigits(1, 1, 1e-295).has_value());
}

}  // namespace
}  // namespace parvane
