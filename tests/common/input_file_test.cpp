#include "common/input_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text_file.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::TempFolder;

// A whole file read gives its bytes exactly, zero bytes and all, whatever its size, and
// replaces what the buffer held.
TEST(InputFile, ReadAllGivesEveryByte) {
  TempFolder folder;
  std::string large(300000, '\0');
  for (std::size_t k = 0; k < large.size(); ++k) large[k] = static_cast<char>(k * 7 % 251);
  for (const std::string& content : {std::string(), std::string("a\0b", 3), large}) {
    const std::string path = folder.MakeFile("f.bin", content);
    std::string bytes = "left over";
    InputFile::Open(path).ReadAll(bytes);
    EXPECT_EQ(bytes, content) << content.size();
  }
}

TEST(InputFile, LargerThanAllowedIsRefused) {
  TempFolder folder;
  const std::string path = folder.MakeFile("f.bin", "12345");
  EXPECT_THROW(InputFile::Open(path, 4), FileError);
  std::string bytes;
  InputFile::Open(path, 5).ReadAll(bytes);
  EXPECT_EQ(bytes, "12345");
}

}  // namespace
}  // namespace parvane
