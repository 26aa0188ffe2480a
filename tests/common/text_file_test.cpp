/*
 * Tests the text file layer. ValueReader reads whole lines or comma- and blank-separated numbers
 * and names the line in each FileError. SafeFileWriter writes CR LF lines to a temporary file that
 * replaces the target only on Commit or on Write then Publish, and it clears abandoned
 * temporaries. Also covered are ParseNumber's refusal of non-finite text and file lookup without
 * regard to case.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "common/file_lookup.h"
#include "common/numbers.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using Separators = ValueReader::Separators;

// Only FileError is caught, so any other exception still fails the test. "(no error)" makes a
// missing throw show up as a mismatched message.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& e) {
    return e.what();
  }
  return "(no error)";
}

// Both line-end styles are tried. Number reads fields across lines and skips a blank line, while
// Line takes a whole line, commas included.
TEST(ValueReader, RecordsAreReadFieldByFieldAcrossLines) {
  for (const char* eol : {"\r\n", "\n"}) {
    const std::string e = eol;
    auto in = ValueReader::FromText("C:\\MODELS\\RUN1.CFF" + e + "Run 1, with commas" + e +
                                    "1,2.5,.5" + e + e + "-3E+02," + e + "4" + e + "last line" + e);
    EXPECT_EQ(in.Line(), "C:\\MODELS\\RUN1.CFF");
    EXPECT_EQ(in.Line(), "Run 1, with commas");
    EXPECT_EQ(in.Number(), 1);
    EXPECT_EQ(in.Number(), 2.5);  // one record read in two steps
    EXPECT_EQ(in.Number(), 0.5);
    EXPECT_EQ(in.Number(), -300);  // after a blank line
    EXPECT_EQ(in.Count(0, 10, "x"), 4);  // a trailing comma ends the line
    EXPECT_EQ(in.LineNumber(), 7);
    EXPECT_EQ(in.Line(), "last line");
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST(ValueReader, MatrixFilesSeparateByBlanks) {
  // Runs of blanks and tabs, or a comma with blanks around it, separate one field from the next.
  // Leading blanks produce no empty field.
  auto in = ValueReader::FromText("  1   2\t3,4\r\n 5 ,6\r\n", Separators::CommasAndBlanks);
  for (double expected : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(in.Number(), expected);
  EXPECT_TRUE(in.AtEnd());
}

// A number is taken only as a whole field: what follows it up to the separator is part of the
// field, and a field that is more than a number is refused whole.
TEST(ValueReader, ANumberIsAWholeField) {
  // With Commas only, blanks around a number are trimmed, but blanks inside a field make it more
  // than a number.
  auto in = ValueReader::FromText("1.5  , -2 ,.25,\r\n", Separators::Commas);
  for (double expected : {1.5, -2.0, 0.25}) EXPECT_EQ(in.Number(), expected);
  const struct {
    const char* text;
    Separators separators;
    const char* error;
  } kRefused[] = {
      {"1,3 4\r\n", Separators::Commas, "Line 1: \"3 4\" is not a number."},
      {"1 1.5e 2\r\n", Separators::CommasAndBlanks, "Line 1: \"1.5e\" is not a number."},
      {"1,2x\r\n", Separators::Commas, "Line 1: \"2x\" is not a number."},
      {"1,1e999\r\n", Separators::CommasAndBlanks, "Line 1: \"1e999\" is not a finite number."},
  };
  for (const auto& refused : kRefused)
    EXPECT_EQ(ErrorOf([&] {
                auto reader = ValueReader::FromText(refused.text, refused.separators);
                for (int i = 0; i < 3; ++i) reader.Number();
              }),
              refused.error);
}

TEST(ValueReader, ErrorsNameTheLine) {
  EXPECT_EQ(ErrorOf([] {
              auto in = ValueReader::FromText("1,2\r\n3,x7\r\n");
              for (int i = 0; i < 4; ++i) in.Number();
            }),
            "Line 2: \"x7\" is not a number.");
  EXPECT_EQ(ErrorOf([] {
              // Two commas in a row make an empty field, which is an error, not zero.
              auto in = ValueReader::FromText("1,,2\r\n");
              in.Number();
              in.Number();
            }),
            "Line 1: an empty field where a number was expected.");
  EXPECT_EQ(ErrorOf([] {
              auto in = ValueReader::FromText("1\r\n");
              in.Number();
              in.Number();
            }),
            "Line 2: the file ends where a number was expected.");
  EXPECT_EQ(ErrorOf([] {
              auto in = ValueReader::FromText("");
              in.Line();
            }),
            "Line 1: the file ends where a line of text was expected.");
  // Integer is limited to the 16-bit signed range.
  EXPECT_EQ(ErrorOf([] { ValueReader::FromText("40000\r\n").Integer(); }),
            "Line 1: 40000 is out of range for a 16-bit integer (-32768 to 32767).");
  // The constructor opens the file and throws. Only a substring of the message is checked, since
  // the rest comes from the system.
  EXPECT_NE(ErrorOf([] { ValueReader("/no/such/folder/FILE.DAT"); }).find("No such file"),
            std::string::npos);
}

TEST(SafeFileWriter, WritesCrLfAndReplacesOnlyOnCommit) {
  testing::TempFolder folder;
  const std::string path = folder / "OUT.TXT";
  testing::WriteFileBytes(path, "old");
  {
    SafeFileWriter out(path);
    out.Line("text, as it is");
    out.Values({1, 0.5, -2e-9});
    // The target still holds "old" because the lines go to a separate temporary file until Commit.
    EXPECT_EQ(testing::ReadFileBytes(path), "old");
  }  // destroyed without Commit: nothing changes, no temporary file stays
  EXPECT_EQ(testing::ReadFileBytes(path), "old");
  // Only OUT.TXT remains, so destruction without Commit also removed the temporary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  SafeFileWriter out(path);
  out.Line("text, as it is");
  out.Values({1, 0.5, -2e-9});
  out.Commit();
  // Values joins numbers with bare commas in FormatFileNumber's form and ends the line with CR LF.
  // ReadTextLines strips the line end.
  EXPECT_EQ(testing::ReadFileBytes(path), "text, as it is\r\n1,0.5,-2E-09\r\n");
  EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"text, as it is", "1,0.5,-2E-09"}));
}

// Writers one after another and side by side, as a run of saves has them: each file holds
// its own text and nothing of a file written before it.
TEST(SafeFileWriter, EachFileHoldsOnlyItsOwnText) {
  testing::TempFolder folder;
  const std::string longLine(5000, 'x');
  // File B shrinks from 40 to 25 to 10 lines, so any bytes kept from an earlier round would show
  // in its size. The two writers publish in the opposite order to their writes.
  for (int round = 0; round < 3; ++round) {
    SafeFileWriter model(folder / "A.TXT"), data(folder / "B.TXT");
    for (int k = 0; k < 40 - 15 * round; ++k) data.Line(longLine);
    model.Line("round " + std::to_string(round));
    model.Write();
    data.Write();
    data.Publish();
    model.Publish();
    EXPECT_EQ(testing::ReadFileBytes(folder / "A.TXT"), "round " + std::to_string(round) + "\r\n");
    // Each line is 5000 characters plus the two bytes of CR LF.
    EXPECT_EQ(testing::ReadFileBytes(folder / "B.TXT").size(), (40 - 15 * round) * (longLine.size() + 2));
  }
}

TEST(SafeFileWriter, RefusesWhatCouldNotBeReadBackAndLeavesTheOldFile) {
  testing::TempFolder folder;
  const std::string path = folder / "OUT.TXT";
  struct Case {
    const char* name;
    std::function<void(SafeFileWriter&)> write;
    const char* error;
  };
  const Case cases[] = {
      {"infinity", [](SafeFileWriter& out) { out.Values({1, -HUGE_VAL}); }, "Line 2 would hold \"-inf\""},
      {"not a number", [](SafeFileWriter& out) { out.Value(std::nan("")); }, "Line 2 would hold \"nan\""},
      {"over-long line", [](SafeFileWriter& out) { out.Line(std::string(kMaxLineLength + 1, 'x')); },
       "Line 2 would be longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFileBytes(path, "old");
    EXPECT_EQ(ErrorOf([&] {
                SafeFileWriter out(path);
                out.Line("first");
                c.write(out);
                out.Commit();
              }).rfind(c.error, 0),
              0u);
    EXPECT_EQ(testing::ReadFileBytes(path), "old");
    // After every refusal the old content stays and no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }
  // A name that is a folder fails before anything is made.
  std::filesystem::create_directory(folder / "DIR.VZM");
  EXPECT_NE(ErrorOf([&] { SafeFileWriter out(folder / "DIR.VZM"); }).find("It is a folder"), std::string::npos);
  // A trailing slash is refused as a name before the filesystem is asked whether a folder is
  // there.
  EXPECT_NE(ErrorOf([&] { SafeFileWriter out(folder / "DIR.VZM/"); }).find("not a file name"), std::string::npos);
}

TEST(SafeFileWriter, TheNextSaveRemovesWhatAKilledSaveLeftButNotALiveOnesFile) {
  testing::TempFolder folder;
  const std::string abandoned = folder / ".OUT.VZM.parvane-save-abcdefgh.tmp";
  // This name has the form of a save's temporary, so the next writer removes it. ".notes.tmp"
  // below does not match that form and is kept.
  testing::WriteFileBytes(abandoned, "half a model");
  const std::string user = folder / ".notes.tmp";
  testing::WriteFileBytes(user, "not ours");
  {
    SafeFileWriter live(folder / "A.TXT");  // holds its temporary file locked
    SafeFileWriter other(folder / "B.TXT");
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    // The user's file plus one temporary for each live writer. The second writer's clearing did
    // not take the first writer's locked temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);  // two live + ours
    other.Line("b");
    other.Commit();
    live.Line("a");
    live.Commit();
  }
  EXPECT_TRUE(std::filesystem::exists(user));
  EXPECT_EQ(testing::ReadFileBytes(folder / "A.TXT"), "a\r\n");
  // Both commits replaced their temporaries, so no temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);  // A, B, the user's
}

/// A line built in place is the line Values writes, number for number, whatever the
/// number (zero of either sign, the extremes of the range, integers beyond 2^53), and it is
/// refused as Values and Line refuse.
TEST(SafeFileWriter, LinesBuiltInPlaceAreThoseOfValues) {
  testing::TempFolder folder;
  // The values include both zeros, the largest magnitude, the smallest normal, the smallest
  // subnormal and an integer above 2^53.
  const double numbers[] = {0.0, -0.0, 1, -2e-9, 0.1, 1.0 / 3, 123456789012345680.0, 1e21, -1.7976931348623157e308,
                            2.2250738585072014e-308, 5e-324, -12.5};
  SafeFileWriter byValues(folder / "A.TXT"), inPlace(folder / "B.TXT");
  for (const double x : numbers) {
    byValues.Values({x, -x, 42});
    // BeginLine through EndLine build one line piece by piece. It must match the bytes Values
    // writes for the same numbers.
    inPlace.BeginLine();
    inPlace.PutNumber(x);
    inPlace.PutComma();
    inPlace.PutNumber(-x);
    inPlace.PutComma();
    inPlace.PutWhole(42);
    inPlace.EndLine();
  }
  byValues.Commit();
  inPlace.Commit();
  EXPECT_EQ(testing::ReadFileBytes(folder / "B.TXT"), testing::ReadFileBytes(folder / "A.TXT"));
  // Both +0 and -0 are written as "0".
  EXPECT_EQ(ReadTextLines(folder / "B.TXT")[0], "0,0,42");

  SafeFileWriter refused(folder / "C.TXT");
  refused.Line("first");
  refused.BeginLine();
  EXPECT_EQ(ErrorOf([&] { refused.PutNumber(HUGE_VAL); }).rfind("Line 2 would hold \"inf\"", 0), 0u);
  refused.BeginLine();
  // kMaxLineLength + 1 single digits make the line one character too long, and the length is
  // refused at EndLine.
  for (std::size_t k = 0; k <= kMaxLineLength; ++k) refused.PutWhole(1);
  EXPECT_EQ(ErrorOf([&] { refused.EndLine(); }).rfind("Line 2 would be longer than", 0), 0u);
}

/// A save that is part of a larger unit leaves the clearing of abandoned temporary files to
/// the unit, which then syncs what it saved; the file is whole either way.
TEST(SafeFileWriter, ASaveOfAUnitLeavesClearingAndSyncingToTheUnit) {
  testing::TempFolder folder;
  const std::string abandoned = folder / ".OUT.VZM.parvane-save-abcdefgh.tmp";
  testing::WriteFileBytes(abandoned, "half a model");
  SafeFileWriter out(folder / "A.TXT", WriteSync::kByCaller);
  // With kByCaller the constructor does not clear abandoned temporaries. The caller syncs with
  // SyncFiles, which throws FileError for a missing file, and clears with
  // RemoveAbandonedTemporaryFiles.
  EXPECT_TRUE(std::filesystem::exists(abandoned));
  out.Line("a");
  out.Commit();
  EXPECT_EQ(testing::ReadFileBytes(folder / "A.TXT"), "a\r\n");
  EXPECT_NO_THROW(SyncFiles({folder / "A.TXT"}));
  EXPECT_THROW(SyncFiles({folder / "MISSING.TXT"}), FileError);
  RemoveAbandonedTemporaryFiles(folder.Path());
  EXPECT_FALSE(std::filesystem::exists(abandoned));
}

TEST(ParseNumber, OnlyFiniteNumbersAreNumbers) {
  // Every spelling of infinity or NaN, and overflow such as 1e999, is refused by ParseNumber.
  // IsNonFiniteNumber still recognizes these, which gives the reader its separate "not a finite
  // number" message. Plain junk such as "abc" is neither.
  for (const char* text : {"inf", "-inf", "nan", "NaN", "-nan", "infinity", "1e999", "-1e999", "nan(1)"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseNumber(text).has_value());
    EXPECT_TRUE(IsNonFiniteNumber(text));
    EXPECT_EQ(ErrorOf([&] {
                auto in = ValueReader::FromText(std::string("1,") + text + "\r\n");
                in.Number();
                in.Number();
              }),
              std::string("Line 1: \"") + text + "\" is not a finite number.");
  }
  EXPECT_EQ(ParseNumber(" 1E+03 "), 1000.0);
  EXPECT_FALSE(IsNonFiniteNumber("abc"));
}

TEST(ValueReader, LinesOfAnyBlockBoundaryReadAsLinesAndOverLongOnesAreRefused) {
  testing::TempFolder folder;
  // Lines that straddle the reader's blocks, with CR LF split across them.
  std::string text;
  // Each line whose number is a multiple of three ends in a bare LF and the others in CR LF, so
  // both endings fall at many offsets within the reader's blocks.
  for (int k = 0; k < 9000; ++k) text += std::to_string(k) + (k % 3 ? "\r\n" : "\n");
  testing::WriteFileBytes(folder / "BIG.DAT", text);
  ValueReader in(folder / "BIG.DAT");
  for (int k = 0; k < 9000; ++k) ASSERT_EQ(in.Number(), k);
  EXPECT_TRUE(in.AtEnd());

  testing::WriteFileBytes(folder / "LONG.DAT", "1\r\n2\r\n" + std::string(3 * kMaxLineLength, '5'));
  EXPECT_EQ(ErrorOf([&] {
              ValueReader long_(folder / "LONG.DAT");
              for (int k = 0; k < 3; ++k) long_.Number();
            }),
            "Line 3: the line is longer than 16384 characters.");
}

TEST(FileLookup, NamesMatchWithoutRegardToCase) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "use.dat", "x");
  testing::WriteFileBytes(folder / "MAKE.DAT", "x");
  EXPECT_EQ(FindFileNoCase(folder.Path(), "USE.DAT"), folder / "use.dat");
  EXPECT_EQ(FindFileNoCase(folder.Path(), "Make.Dat"), folder / "MAKE.DAT");
  EXPECT_EQ(FindPathNoCase(folder / "Use.Dat"), folder / "use.dat");
  EXPECT_FALSE(FindFileNoCase(folder.Path(), "FD.DAT").has_value());
  // A folder that does not exist gives no match rather than an error.
  EXPECT_FALSE(FindFileNoCase(folder / "missing/", "USE.DAT").has_value());
}

}  // namespace
}  // namespace parvane
