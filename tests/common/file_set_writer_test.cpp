#include "common/file_set_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

/// The names in `folder`, to see that no temporary file is left.
int FilesIn(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

/// A set whose last file cannot be written leaves every target as it was: the first file's
/// write succeeded, but nothing is renamed until all are on disk.
TEST(FileSetWriter, AFailedFileLeavesEveryTargetAsItWas) {
  TempFolder folder;
  WriteFileBytes(folder / "A.DAT", "old a");
  WriteFileBytes(folder / "A.HDG", "old headings");
  struct Case {
    const char* name;
    std::function<void(FileSetWriter&)> fill;
  };
  const Case cases[] = {
      {"a file too large for the disk's limit",
       [&](FileSetWriter& files) {
         files.Add(folder / "A.DAT").Line("new a");
         files.Add(folder / "A.HDG").Bytes(std::string(64 * 1024, 'h'));
       }},
      {"a file in a folder that is not there",
       [&](FileSetWriter& files) {
         files.Add(folder / "A.DAT").Line("new a");
         files.Add(folder / "missing/A.HDG").Line("new headings");
       }},
      {"two files of one name",
       [&](FileSetWriter& files) {
         files.Add(folder / "A.DAT").Line("new a");
         files.Add(folder / "a.dat").Line("new a again");
       }},
  };
  // Files may grow to 16 kB here; the signal is ignored so the write fails as on a full disk.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct rlimit limit = old;
    limit.rlim_cur = 16 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_THROW(
        {
          FileSetWriter files;
          c.fill(files);
          files.Commit();
        },
        FileError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(ReadFileBytes(folder / "A.DAT"), "old a");
    EXPECT_EQ(ReadFileBytes(folder / "A.HDG"), "old headings");
    EXPECT_EQ(FilesIn(folder.Path()), 2) << "no temporary file is left";
  }
  ::signal(SIGXFSZ, oldHandler);
}

TEST(FileSetWriter, EveryFileIsReplacedOnCommit) {
  TempFolder folder;
  WriteFileBytes(folder / "A.DAT", "old a");
  FileSetWriter files;
  files.Add(folder / "A.DAT").Line("new a");
  files.Add(folder / "A.HDG").Line("new headings");
  files.Commit();
  EXPECT_EQ(ReadFileBytes(folder / "A.DAT"), "new a\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "A.HDG"), "new headings\r\n");
  EXPECT_EQ(FilesIn(folder.Path()), 2);
}

}  // namespace
}  // namespace parvane
