// Numbers inside the running workbench: QApplication sets the C library's locale from the
// environment, so under a comma-decimal locale (the second registration of the Qt tests) every
// form the program writes must still read with a point.
#include <QApplication>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "common/numbers.h"

using namespace parvane;

// Pattern formatting, the other number forms and reading are checked under whatever locale the run
// was started with.
class NumberFormsTest : public QObject {
  Q_OBJECT
 private slots:
  void theLocaleIsTheOneAsked();
  void everyDisplayPattern_data();
  void everyDisplayPattern();
  void otherFormsAndReading();
};

// Guards the test itself: a comma-decimal run that did not get its locale proves nothing.
void NumberFormsTest::theLocaleIsTheOneAsked() {
  // The comma-decimal registration runs with LC_ALL set to a de_DE locale; any other run skips
  // this check.
  const char* asked = std::getenv("LC_ALL");
  if (!asked || std::strncmp(asked, "de_DE", 5) != 0) QSKIP("runs under the default locale");
  // A comma here shows QApplication really switched the C library to the comma locale, so the
  // point in the outputs below comes from the formatters themselves.
  QCOMPARE(std::localeconv()->decimal_point, ",");
}

// Each row formats the same two numbers, 1234.56789 and -98.7654321; for example "#0.000%"
// multiplies by 100, so 1234.56789 gives "123456.789%", and "00000000" pads 1235 to eight digits.
void NumberFormsTest::everyDisplayPattern_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("positive");  // 1234.56789
  QTest::addColumn<QString>("negative");  // -98.7654321
  struct Case { const char* pattern; const char* positive; const char* negative; };
  const Case cases[] = {
      {" #################0 ", " 1235 ", " -99 "},
      {" ##########0.000000 ", " 1234.567890 ", " -98.765432 "},
      {" ########0.00000 ", " 1234.56789 ", " -98.76543 "},
      {" #######0.000 ", " 1234.568 ", " -98.765 "},
      {" ######0.000 ", " 1234.568 ", " -98.765 "},
      {" ####0.00000000 ", " 1234.56789000 ", " -98.76543210 "},
      {" ####0.000000000 ", " 1234.567890000 ", " -98.765432100 "},
      {" ###0.000000 ", " 1234.567890 ", " -98.765432 "},
      {" ##0.0000000 ", " 1234.5678900 ", " -98.7654321 "},
      {" #0.0000000 ", " 1234.5678900 ", " -98.7654321 "},
      {"#", "1235", "-99"},
      {"#################0", "1235", "-99"},
      {"##########0.000000", "1234.567890", "-98.765432"},
      {"#########0.00000", "1234.56789", "-98.76543"},
      {"########0.000000", "1234.567890", "-98.765432"},
      {"########0.0000000", "1234.5678900", "-98.7654321"},
      {"#######0.000000", "1234.567890", "-98.765432"},
      {"#######0.0000000", "1234.5678900", "-98.7654321"},
      {"######0.0000000", "1234.5678900", "-98.7654321"},
      {"######0.00000000", "1234.56789000", "-98.76543210"},
      {"#####0.0000000", "1234.5678900", "-98.7654321"},
      {"####0.00000", "1234.56789", "-98.76543"},
      {"###.########", "1234.56789", "-98.7654321"},
      {"##0.0000000", "1234.5678900", "-98.7654321"},
      {"##0.00000000", "1234.56789000", "-98.76543210"},
      {"##0.000000000", "1234.567890000", "-98.765432100"},
      {"##0.00000000000", "1234.56789000000", "-98.76543210000"},
      {"#.", "1235.", "-99."},
      {"#.########", "1234.56789", "-98.7654321"},
      {"#0", "1235", "-99"},
      {"#0.0", "1234.6", "-98.8"},
      {"#0.00", "1234.57", "-98.77"},
      {"#0.000%", "123456.789%", "-9876.543%"},
      {"#0.0000", "1234.5679", "-98.7654"},
      {"#0.000000", "1234.567890", "-98.765432"},
      {"#0.0000000", "1234.5678900", "-98.7654321"},
      {"#0.00000000", "1234.56789000", "-98.76543210"},
      {"#0.000000000", "1234.567890000", "-98.765432100"},
      {"#0.00000000000", "1234.56789000000", "-98.76543210000"},
      {"0", "1235", "-99"},
      {"0.0", "1234.6", "-98.8"},
      {"0.00%", "123456.79%", "-9876.54%"},
      {"00000000", "00001235", "-00000099"},
  };
  // Each pattern names its own row, so the patterns in the table are all distinct.
  for (const Case& c : cases) QTest::newRow(c.pattern) << c.pattern << c.positive << c.negative;
}

void NumberFormsTest::everyDisplayPattern() {
  QFETCH(QString, pattern);
  QFETCH(QString, positive);
  QFETCH(QString, negative);
  const std::string p = pattern.toStdString();
  QCOMPARE(QString::fromStdString(FormatPattern(1234.56789, p)), positive);
  QCOMPARE(QString::fromStdString(FormatPattern(-98.7654321, p)), negative);
}

void NumberFormsTest::otherFormsAndReading() {
  // Str writes small magnitudes in exponent form with two exponent digits, and puts a space before
  // a non-negative number, as in " 0.25".
  QCOMPARE(QString::fromStdString(Str(-2.5e-7)), QString("-2.5E-07"));
  QCOMPARE(QString::fromStdString(Str(0.25)), QString(" 0.25"));
  QCOMPARE(QString::fromStdString(FormatFileNumber(0.1)), QString("0.1"));
  // With 6 digits, 123456 becomes 1.234560 times ten to the fifth.
  QCOMPARE(QString::fromStdString(FormatScientific(123456.0, 6)), QString("1.234560E+05"));
  QCOMPARE(ParseNumber("0.5"), std::optional<double>(0.5));
  QCOMPARE(ParseNumber("0,5"), std::optional<double>());  // files hold a point
  // A typed number accepts the comma that ParseNumber refuses.
  QCOMPARE(ParseTypedNumber("0,5"), std::optional<double>(0.5));
}

QTEST_MAIN(NumberFormsTest)
#include "number_forms_test.moc"
