/*
 * Checks that SafeFileWriter passes raw bytes through unchanged beside its CR LF lines, and that a
 * failure to create the file carries the system error code and its generic message.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "common/text_file.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

TEST(SafeFileWriterBytes, BytesAreWrittenAsGiven) {
  testing::TempFolder folder;
  // The bytes hold a zero, a CR LF pair and 0xFF, so Bytes must neither stop at a zero nor
  // translate line ends.
  const std::string bytes = std::string("\x00\x01\r\n\xff", 5) + std::string(20000, 'b');
  SafeFileWriter out(folder / "sheet.wk1");
  out.Bytes(bytes);
  out.Line("end");
  out.Commit();
  EXPECT_EQ(testing::ReadFileBytes(folder / "sheet.wk1"), bytes + "end\r\n");
}

TEST(SafeFileWriterBytes, ASystemFailureCarriesItsCode) {
  testing::TempFolder folder;
  try {
    SafeFileWriter out(folder / "missing/x.txt");
    FAIL() << "a file was made in a folder that does not exist";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(e.what(), std::generic_category().message(ENOENT));
  }
}

}  // namespace
}  // namespace parvane
