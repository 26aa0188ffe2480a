/*
 * Tests RecentFileList, a fixed number of most-recent-first path slots whose entries are checked
 * for existence through a FileCheck callback. Adding puts a path at the top and pushes the oldest
 * out. Cleaning drops entries whose files are gone and moves the rest up. FileToOpen returns a
 * path or cleans instead. Save and Load copy the slots to a settings section under File0, File1
 * and so on. FakeFiles stands in for the disk so tests can delete files between calls.
 */
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <set>

#include "support/temp_folder.h"

namespace parvane {
namespace {

// A file system in a set: tests add and delete files without touching the disk.
struct FakeFiles {
  // Paths that count as existing. Lookup in the set is exact, case included.
  std::set<std::string> present;
  RecentFileList::FileCheck Check() {
    // The lambda captures this, so the FakeFiles must outlive every list that was given this
    // check.
    return [this](const std::string& path) { return present.count(path) > 0; };
  }
};

std::vector<std::string> Items(const RecentFileList& list) {
  std::vector<std::string> items;
  // Last() is the index of the last slot, so the loop visits every slot and returns empty slots as
  // "".
  for (int i = 0; i <= list.Last(); ++i) items.push_back(list.Item(i));
  return items;
}

TEST(RecentFileList, NewestFirstAndTheLastDropsOut) {
  // This list has four slots, so the fifth add below drops the oldest entry.
  FakeFiles files{{"/m/a.vzm", "/m/b.vzm", "/m/c.vzm", "/m/d.vzm", "/m/e.vzm"}};
  RecentFileList list(kRecentModelsLast, files.Check());
  // The separator is hidden while the list is empty and shown once it holds entries.
  EXPECT_FALSE(list.SeparatorVisible());
  for (const char* path : {"/m/a.vzm", "/m/b.vzm", "/m/c.vzm", "/m/d.vzm"}) list.AddRecentFile(path);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"/m/d.vzm", "/m/c.vzm", "/m/b.vzm", "/m/a.vzm"}));

  list.AddRecentFile("/m/e.vzm");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"/m/e.vzm", "/m/d.vzm", "/m/c.vzm", "/m/b.vzm"}));
  EXPECT_TRUE(list.SeparatorVisible());
}

TEST(RecentFileList, AddingAListedFileChangesNothingWhateverItsCase) {
  FakeFiles files{{"/m/Run1.vzm", "/m/run2.vzm", "/m/RUN1.VZM"}};
  RecentFileList list(kRecentModelsLast, files.Check());
  list.AddRecentFile("/m/Run1.vzm");
  list.AddRecentFile("/m/run2.vzm");
  // Adding Run1 again does not move it to the top. RUN1.VZM matches it when case is ignored, so it
  // is not added either.
  list.AddRecentFile("/m/Run1.vzm");
  list.AddRecentFile("/m/RUN1.VZM");
  // The path keeps its case: an upper-cased copy would name no file on this system.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"/m/run2.vzm", "/m/Run1.vzm", "", ""}));
}

TEST(RecentFileList, DeletedFilesDisappearAtTheNextCleanAndTheRestMoveUp) {
  FakeFiles files{{"/d/1.dat", "/d/2.dat", "/d/3.dat", "/d/4.dat"}};
  RecentFileList list(kRecentDataLast, files.Check());
  for (const char* path : {"/d/1.dat", "/d/2.dat", "/d/3.dat", "/d/4.dat"}) list.AddRecentFile(path);
  files.present.erase("/d/3.dat");
  files.present.erase("/d/2.dat");  // two in a row: both go
  EXPECT_EQ(list.Item(1), "/d/3.dat");  // still listed until cleaned

  // Cleaning removes 3 and 2 and closes the gap: 4 stays first, 1 moves to slot 1, and the freed
  // slots are hidden.
  list.CleanRecentFiles();
  EXPECT_EQ(list.Item(0), "/d/4.dat");
  EXPECT_EQ(list.Item(1), "/d/1.dat");
  EXPECT_TRUE(list.ItemVisible(1));
  for (int i = 2; i <= list.Last(); ++i) EXPECT_FALSE(list.ItemVisible(i)) << i;

  // With no file left on disk, every slot and the separator are hidden.
  files.present.clear();
  list.CleanRecentFiles();
  EXPECT_FALSE(list.ItemVisible(0));
  EXPECT_FALSE(list.SeparatorVisible());
}

TEST(RecentFileList, ClickingAMissingFileCleansInsteadOfOpening) {
  FakeFiles files{{"/d/1.dat", "/d/2.dat"}};
  RecentFileList list(kRecentDataLast, files.Check());
  list.AddRecentFile("/d/1.dat");
  list.AddRecentFile("/d/2.dat");
  EXPECT_EQ(list.FileToOpen(1), "/d/1.dat");
  files.present.erase("/d/2.dat");
  // The clicked file 2 is gone, so no path is returned and the list is cleaned, moving 1 up to
  // slot 0. Indices outside the slots also return nothing.
  EXPECT_EQ(list.FileToOpen(0), std::nullopt);
  EXPECT_EQ(list.Item(0), "/d/1.dat");
  EXPECT_EQ(list.FileToOpen(5), std::nullopt);
  EXPECT_EQ(list.FileToOpen(-1), std::nullopt);
}

TEST(RecentFileList, SaveAndLoadKeepTheOrderAndForgetDroppedFiles) {
  FakeFiles files{{"/m/a.vzm", "/m/b.vzm", "/m/c.vzm", "/m/d.vzm", "/m/e.vzm"}};
  MemorySettingsStore settings;
  // A value in another section, used to show that saving one list leaves other sections alone.
  settings.Set(kRecentDataSection, "File0", "/d/other.dat");
  {
    RecentFileList list(kRecentModelsLast, files.Check());
    for (const char* path : {"/m/a.vzm", "/m/b.vzm", "/m/c.vzm", "/m/d.vzm"}) {
      list.AddRecentFile(path);
    }
    list.SaveRecentFiles(settings, kRecentModelsSection);
    // The key records the slot order: File0 holds the newest file.
    EXPECT_EQ(settings.Get(kRecentModelsSection, "File0"), "/m/d.vzm");
    EXPECT_EQ(settings.Get(kRecentModelsSection, "File3"), "/m/a.vzm");
  }
  {
    // Reopened: same order. Then b is deleted and e added, so a drops off the end.
    RecentFileList list(kRecentModelsLast, files.Check());
    list.LoadRecentFiles(settings, kRecentModelsSection);
    EXPECT_EQ(Items(list),
              (std::vector<std::string>{"/m/d.vzm", "/m/c.vzm", "/m/b.vzm", "/m/a.vzm"}));
    files.present.erase("/m/b.vzm");
    list.AddRecentFile("/m/e.vzm");
    list.SaveRecentFiles(settings, kRecentModelsSection);
  }
  RecentFileList list(kRecentModelsLast, files.Check());
  list.LoadRecentFiles(settings, kRecentModelsSection);
  // a fell off when e was added. b, deleted on disk, is not among the reloaded entries, which
  // leaves the last slot empty.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"/m/e.vzm", "/m/d.vzm", "/m/c.vzm", ""}));
  EXPECT_EQ(settings.Get(kRecentDataSection, "File0"), "/d/other.dat");  // other list untouched
}

TEST(RecentFileList, DefaultCheckLooksAtTheRealFile) {
  testing::TempFolder temp;
  const std::string model = temp.MakeFile("Run1.VZM");
  // No check is given, so the list asks the real file system and the never-written file is not
  // listed.
  RecentFileList list(kRecentModelsLast);
  list.AddRecentFile(model);
  list.AddRecentFile(temp.Path() + "never-written.vzm");
  EXPECT_EQ(Items(list), (std::vector<std::string>{model, "", "", ""}));
}

}  // namespace
}  // namespace parvane
