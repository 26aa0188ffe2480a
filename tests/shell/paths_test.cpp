/*
 * Tests the path helpers. ValidatePath trims and normalises a typed folder, or refuses it and
 * leaves it unchanged. FolderOf and EnsureTrailingBackslash work on strings only. FileExists,
 * FolderAccessible, CreateFolders and FindProgramFile look at the real disk inside a TempFolder.
 * Helpers that take a FakeUi report through it, and the tests check both the message and that busy
 * is off on return.
 */
#include "shell/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

TEST(ValidatePath, AcceptsAndNormalisesValidFolders) {
  struct Case {
    std::string typed;
    std::string rewritten;
  };
  // After validation, a valid folder ends in exactly one separator, with leading and trailing
  // spaces dropped.
  for (const Case& c : {
           Case{"/home/a/models", "/home/a/models/"},
           Case{"/home/a/models/", "/home/a/models/"},
           Case{"/", "/"},
           Case{"  /data/run1 ", "/data/run1/"},
           Case{"/a/My Data", "/a/My Data/"},  // a space is an allowed character
           Case{"/srv/run.1/x", "/srv/run.1/x/"},
           Case{"/a/!#$%&'()-@^_`{}~/b", "/a/!#$%&'()-@^_`{}~/b/"},
       }) {
    std::string path = c.typed;
    EXPECT_TRUE(ValidatePath(path)) << c.typed;
    EXPECT_EQ(path, c.rewritten) << c.typed;
  }
}

TEST(ValidatePath, RefusesInvalidFoldersAndLeavesThemAsTyped) {
  // Refused cases include empty or blank names, doubled separators, more than one dot in a name,
  // characters such as * ? + , and backslash, and bytes outside ASCII.
  for (const std::string typed : {
           "relative/x",  // no current drive to resolve it against
           "",
           "   ",
           "/a//b",
           "/a.b.c",
           "/a/../etc",  // two dots in one name
           "/a/*",
           "/a/b?c",
           "/a/b+c",
           "/a/b,c",
           "/a/b\\c",
           "/a/caf\xc3\xa9",
       }) {
    std::string path = typed;
    EXPECT_FALSE(ValidatePath(path)) << typed;
    // A refused path is left exactly as typed, spaces included.
    EXPECT_EQ(path, typed);
  }
}

TEST(FolderOf, CutsAfterTheLastSeparatorOfEitherSystem) {
  struct Case {
    std::string path;
    std::string folder;
  };
  for (const Case& c : {
           Case{"/home/a/models/RUN1.VZM", "/home/a/models/"},
           Case{"C:\\MODELS\\RUN1.CFF", "C:\\MODELS\\"},
           Case{"C:RUN1.CFF", "C:"},
           Case{"d:", "d:"},
           Case{"/data/run 12:30.vzm", "/data/"},
           Case{"run:1.vzm", ""},
           Case{"/data\\mixed/x.dat", "/data\\mixed/"},
           Case{"/home/a/", "/home/a/"},
           Case{"RUN1.CFF", ""},
           Case{"", ""},
       }) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
  }
}

TEST(EnsureTrailingBackslash, AppendsTheSeparatorOnlyWhenMissing) {
  EXPECT_EQ(EnsureTrailingBackslash("/tmp"), "/tmp/");
  EXPECT_EQ(EnsureTrailingBackslash("/tmp/"), "/tmp/");
  // An empty folder becomes the root "/".
  EXPECT_EQ(EnsureTrailingBackslash(""), "/");
}

TEST(FileExists, IsTrueOnlyForAReadableRegularFile) {
  testing::TempFolder temp;
  const std::string file = temp.MakeFile("USE.DAT");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(temp.Path()));  // a folder opens for reading here, yet is no file
  EXPECT_FALSE(FileExists(temp.Path() + "MAKE.DAT"));
  EXPECT_FALSE(FileExists(""));

  // FolderAccessible is true only for the folder itself. A file, a missing subfolder and an empty
  // path all give false.
  EXPECT_TRUE(FolderAccessible(temp.Path()));
  EXPECT_FALSE(FolderAccessible(file));
  EXPECT_FALSE(FolderAccessible(temp.Path() + "missing/"));
  EXPECT_FALSE(FolderAccessible(""));
}

TEST(CreateFolders, CreatesEveryMissingLevelAndAcceptsExistingOnes) {
  testing::TempFolder temp;
  testing::FakeUi ui;
  // Three levels below the temp folder are missing, and one of them has a space in its name.
  const std::string nested = temp.Path() + "scratch/run 1/deep/";
  ASSERT_TRUE(CreateFolders(nested, ui));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(CreateFolders(nested, ui));  // all there already
  EXPECT_TRUE(ui.messages.empty());
  // busy is off again when CreateFolders returns. The failing cases below check the same.
  EXPECT_FALSE(ui.busy);
}

TEST(CreateFolders, FailsUnderAFileWithTheWarning) {
  testing::TempFolder temp;
  const std::string file = temp.MakeFile("plain");
  // A path under a regular file, the file itself and an empty path all fail with the same warning
  // and the given title.
  for (const std::string& path : {file + "/sub/", file, std::string()}) {
    testing::FakeUi ui;
    EXPECT_FALSE(CreateFolders(path, ui, "Aggregation Error")) << path;
    ASSERT_EQ(ui.OnlyMessage(),
              "Error while attempting to create directories on the destination drive.");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].title, "Aggregation Error");
    EXPECT_FALSE(ui.busy);
  }
}

TEST(FindProgramFile, FindsTheFileWhateverItsCase) {
  testing::TempFolder temp;
  std::filesystem::create_directories(temp.Path() + "docs/help");
  // The names on disk differ in case from the names asked for, and the lookup still finds them.
  temp.MakeFile("docs/help/Index.HTML");
  temp.MakeFile("Tallix");
  testing::FakeUi ui;
  EXPECT_TRUE(FindProgramFile("docs/help/index.html", temp.Path(), ui));
  EXPECT_TRUE(FindProgramFile("tallix", temp.Path(), ui));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(FindProgramFile, ReportsAMissingFileButNotAMissingCalculator) {
  testing::TempFolder temp;
  testing::FakeUi ui;
  // The message gives the full path, the folder joined with the relative name.
  EXPECT_FALSE(FindProgramFile("docs/help/index.html", temp.Path(), ui, "Parvane"));
  ASSERT_EQ(ui.OnlyMessage(), "Cannot find file " + temp.Path() + "docs/help/index.html");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(ui.messages[0].title, "Parvane");

  // A missing calculator, under either name, fails without any message.
  testing::FakeUi quiet;
  EXPECT_FALSE(FindProgramFile("tallix", temp.Path(), quiet));
  EXPECT_FALSE(FindProgramFile("TALLIX.EXE", temp.Path(), quiet));
  EXPECT_TRUE(quiet.messages.empty());
}

}  // namespace
}  // namespace parvane
