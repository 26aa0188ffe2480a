#include "common/input_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/text_file.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::TempFolder;

// Both ways of reading a whole file give its bytes exactly, zero bytes and all, whatever
// its size (the buffer one is not filled before the read, so a short read would show).
TEST(InputFile, ReadAllGivesEveryByte) {
  TempFolder folder;
  std::string large(300000, '\0');
  for (std::size_t k = 0; k < large.size(); ++k) large[k] = static_cast<char>(k * 7 % 251);
  for (const std::string& content : {std::string(), std::string("a\0b", 3), large}) {
    const std::string path = folder.MakeFile("f.bin", content);
    std::string bytes = "left over";
    InputFile::Open(path).ReadAll(bytes);
    EXPECT_EQ(bytes, content) << content.size();
    std::unique_ptr<char[]> buffer;
    EXPECT_EQ(InputFile::Open(path).ReadAll(buffer), content) << content.size();
  }
}

TEST(InputFile, LargerThanAllowedIsRefused) {
  TempFolder folder;
  const std::string path = folder.MakeFile("f.bin", "12345");
  EXPECT_THROW(InputFile::Open(path, 4), FileError);
  std::unique_ptr<char[]> buffer;
  EXPECT_EQ(InputFile::Open(path, 5).ReadAll(buffer), "12345");
}

}  // namespace
}  // namespace parvane
