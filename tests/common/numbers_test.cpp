/*
 * Tests the number conversions of the common code. FormatFileNumber and ParseNumber are the file
 * pair: every finite double must survive a write and a read, and only a point is accepted as the
 * decimal mark. ParseTypedNumber also takes a decimal comma. Str and FormatPattern make display
 * text. CNumericLocale makes printf write a point while it lives and restores the previous locale
 * afterwards.
 */
#include "common/numbers.h"

#include "common/c_numeric_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace parvane {
namespace {

// Random 64-bit patterns reinterpreted as doubles reach every exponent, subnormals included.
// Infinities and NaNs are skipped without being counted, so exactly 20000 finite values are
// checked.
TEST(FileNumbers, EveryDoubleReadsBackBitForBit) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::uint64_t> bits;
  int checked = 0;
  while (checked < 20000) {
    const std::uint64_t pattern = bits(random);
    double x;
    std::memcpy(&x, &pattern, sizeof x);
    if (!std::isfinite(x)) continue;
    const auto back = ParseNumber(FormatFileNumber(x));
    ASSERT_TRUE(back.has_value()) << FormatFileNumber(x);
    // The comparison is by bits, so an error of one unit in the last place fails. Zero is the only
    // exception, because -0.0 is written as "0" and reads back as +0.0.
    ASSERT_EQ(std::memcmp(&*back, &x, sizeof x) == 0 || (x == 0 && *back == 0), true)
        << FormatFileNumber(x);
    ++checked;
  }
}

TEST(FileNumbers, WrittenForms) {
  // Exponents carry a capital E, a sign and at least two digits. 123456789012345678 has no double
  // of its own, so it prints as the nearest double, 123456789012345680.
  const std::pair<double, const char*> cases[] = {
      {3, "3"},           {-25, "-25"},        {0.5, "0.5"},     {-0.0, "0"},
      {1e-5, "1E-05"},    {1.5e20, "1.5E+20"}, {0.1, "0.1"},     {1.0 / 3, "0.3333333333333333"},
      {123456789012345678.0, "123456789012345680"}, {1e22, "1E+22"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(FormatFileNumber(x), text);
}

TEST(FileNumbers, ReadForms) {
  const std::pair<const char*, double> good[] = {
      {".5", 0.5}, {"-.5", -0.5}, {"1E+03", 1000}, {"1e-5", 1e-5}, {"  42  ", 42},
      {"+7", 7},   {"2.", 2},     {"0", 0},        {"-1.25E-02", -0.0125},
  };
  for (const auto& [text, x] : good) {
    ASSERT_TRUE(ParseNumber(text).has_value()) << text;
    EXPECT_EQ(*ParseNumber(text), x) << text;
  }
  // Refused are empty or blank text, a comma as decimal mark, trailing characters, two signs, two
  // numbers, and an exponent with no mantissa. Blanks around a number alone are accepted, as "  42
  // " shows.
  for (const char* bad : {"", " ", "abc", "1,5", "1.5x", "--1", "1 2", "E5"})
    EXPECT_FALSE(ParseNumber(bad).has_value()) << bad;
}

TEST(TypedNumbers, ADecimalCommaIsReadAndNothingElseChanges) {
  struct Case { const char* text; std::optional<double> value; };
  const Case cases[] = {
      {"0,5", 0.5},        {"-1,25", -1.25},  {" 3,5E-3 ", 3.5e-3}, {",5", 0.5},
      {"0.5", 0.5},        {"12", 12},        {"1,2,3", {}},        {"1,234.5", {}},
      {"0,5x", {}},        {",", {}},         {"1e999", {}},        {"", {}},
  };
  // The comma counts only as the single decimal mark. Two commas, a comma next to a point, or
  // characters after it are refused. An overflowing exponent such as 1e999 gives no value rather
  // than infinity.
  for (const Case& c : cases) EXPECT_EQ(ParseTypedNumber(c.text), c.value) << c.text;
  EXPECT_EQ(ParseNumber("0,5"), std::nullopt);  // files keep the point
}

// The C library code the program links formats numbers with printf, which follows the locale
// the workbench hands it.
TEST(CNumericLocale, PrintfWritesAPointWhileItLivesAndTheLocaleComesBack) {
  // The name is copied into a std::string because a later setlocale call may overwrite the
  // returned text. It is restored at the end so that later tests see the original locale.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is missing: run scripts/setup";
  const auto printed = [] {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::string(text);
  };
  EXPECT_EQ(printed(), "0,5");
  {
    // The effect is scoped: the closing brace destroys the object, and the check after it shows
    // the comma back.
    const CNumericLocale cLocale;
    EXPECT_EQ(printed(), "0.5");
  }
  EXPECT_EQ(printed(), "0,5");
  std::setlocale(LC_ALL, before.c_str());
}

// Str puts a blank before any value that is not negative, negative zero included. It keeps at most
// 15 significant digits, so 1/3 shows 15 threes where FormatFileNumber writes 16.
TEST(Str, LeadingBlankUnlessNegativeAndFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {3, " 3"},       {-3, "-3"},     {0, " 0"},           {-0.0, " 0"},
      {0.25, " 0.25"}, {1.0 / 3, " 0.333333333333333"},     {1e20, " 1E+20"},
      {-2.5e-7, "-2.5E-07"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(Str(x), text);
}

TEST(DisplayPattern, Table) {
  struct Case { double x; const char* pattern; const char* text; };
  const Case cases[] = {
      {1.23456789, "#0.0000000", "1.2345679"},
      {-0.5, "#0.000", "-0.500"},
      {0.5, "#.00", ".50"},
      {1234.5, " ######0.000 ", " 1234.500 "},
      {-1234.5, " ######0.000 ", " -1234.500 "},
      {0.1234, "0.00%", "12.34%"},
      {-0.0001, "0.00", "0.00"},  // no minus on a value that shows as zero
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {999.9996, "#0.000", "1000.000"},
      {2.5, "0.0#", "2.5"},
      {2.567, "0.0#", "2.57"},
      {7, "000", "007"},
      {7, "Total: #0", "Total: 7"},
      {std::numeric_limits<double>::quiet_NaN(), "#0.00", "NaN"},
  };
  // In the patterns, # is an optional digit, 0 is a forced digit, % multiplies by 100, a comma
  // groups thousands and other text is copied. Rounding carries through, so 999.9996 becomes
  // 1000.000.
  for (const Case& c : cases) EXPECT_EQ(FormatPattern(c.x, c.pattern), c.text) << c.pattern;
}

}  // namespace
}  // namespace parvane
