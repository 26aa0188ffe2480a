/*
 * Tests the two settings stores. MemorySettingsStore keeps values by section and key, matched
 * regardless of case. IniSettingsStore also writes every Set to an INI file and reads that file
 * back when constructed. Writes go through a temporary file that is renamed into place. A failed
 * write sets LastError, but the value stays readable for the run. UserSettingsFolder chooses the
 * folder from environment variables supplied as a lookup function.
 */
#include "shell/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/file_lookup.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// Reads the whole file in binary mode, so line ends are counted exactly as written.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(MemorySettingsStore, AddressesValuesBySectionAndKeyIgnoringCase) {
  MemorySettingsStore store;
  EXPECT_EQ(store.Get(kProgramSection, kDataFilesKey), "");
  store.Set(kProgramSection, kDataFilesKey, "/data/");
  store.Set(kProgramSection, kScratchFilesKey, "/scratch/");
  store.Set(kRecentModelsSection, "File0", "/m/a.vzm");
  EXPECT_EQ(store.Get(kProgramSection, kDataFilesKey), "/data/");
  // An upper-cased section and key still find the value.
  EXPECT_EQ(store.Get(ToUpperAscii(kProgramSection), "DATA FILES"), "/data/");
  EXPECT_EQ(store.Get(kRecentDataSection, "File0"), "");  // another section
  // Lower-case names reach the same entry as kRecentModelsSection and File0 and overwrite it,
  // leaving two sections in all.
  store.Set("prv_vzm models", "file0", "/m/b.vzm");
  EXPECT_EQ(store.Get(kRecentModelsSection, "File0"), "/m/b.vzm");
  EXPECT_EQ(store.Sections().size(), 2u);
}

const std::map<std::pair<std::string, std::string>, std::string>& OddSettings() {
  // Each entry holds text that means something in INI syntax or at a line's edge: spaces at both
  // ends, = signs, brackets, comment marks, line breaks, backslashes, control bytes, non-ASCII
  // bytes, and an empty section and key.
  static const std::map<std::pair<std::string, std::string>, std::string> settings = {
      {{kProgramTitle, kDataFilesKey}, "/home/a/My Data/"},
      {{kProgramTitle, kAltCaseKey}, "  leading and trailing  "},
      {{kProgramTitle, "empty"}, ""},
      {{"Odd", "a=b"}, "x=y==z"},
      {{"Odd", "[not a section]"}, "[not a section]"},
      {{"Odd", ";comment"}, ";comment"},
      {{"Odd", "#hash"}, "#hash"},
      {{"Odd", "multi\nline"}, "line 1\nline 2\r\nline 3\r"},
      {{"Odd", "backslash"}, "C:\\MODELS\\n\\x41\\"},
      {{"Odd", "tab"}, "a\tb\x01"},
      {{"Odd", "utf8"}, "caf\xc3\xa9"},
      {{"Br]ack[et\nsection", "key"}, "value"},
      {{"", ""}, "empty section and key"},
  };
  return settings;
}

TEST(IniSettingsStore, EveryValueReadsBackFromTheFileExactly) {
  testing::TempFolder temp;
  const std::string path = temp.Path() + "Koralsoft/settings.ini";  // folder made on write
  {
    IniSettingsStore store(path);
    for (const auto& [address, value] : OddSettings()) {
      EXPECT_TRUE(store.Set(address.first, address.second, value)) << store.LastError();
    }
    // Setting one key twice leaves a single entry holding the later value.
    EXPECT_TRUE(store.Set(kProgramTitle, kBaseCaseKey, "first"));
    EXPECT_TRUE(store.Set(kProgramTitle, kBaseCaseKey, "second"));
  }
  IniSettingsStore reread(path);
  EXPECT_EQ(reread.LastError(), "");
  for (const auto& [address, value] : OddSettings()) {
    EXPECT_EQ(reread.Get(address.first, address.second), value)
        << address.first << "/" << address.second;
  }
  EXPECT_EQ(reread.Get(kProgramTitle, kBaseCaseKey), "second");

  // One line per section header and per key, whatever the values hold.
  const std::string text = ReadAll(path);
  // 13 odd settings, plus Base Case, plus 4 section headers, plus 3 blank lines gives 21 line
  // ends, so line breaks inside values must be encoded within their line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
            static_cast<long>(OddSettings().size() + 1 /* Base Case */ + 4 /* headers */ +
                              3 /* blank lines between sections */));
  // Only the settings file is left behind, no temporary copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path() + "Koralsoft"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(IniSettingsStore, ReadsAFileWrittenByHandWithCommentsAndWindowsLineEnds) {
  testing::TempFolder temp;
  const std::string path = temp.MakeFile(
      "hand.ini",
      "; written by hand\r\nstray=ignored\r\n[Prv_Vzm Data]\r\nFile0=/data/use.dat\r\n"
      "# another comment\r\nnot a setting\r\nFile1=/data/C:\\MAKE.DAT\r\n");
  IniSettingsStore store(path);
  EXPECT_EQ(store.Get(kRecentDataSection, "File0"), "/data/use.dat");
  EXPECT_EQ(store.Get(kRecentDataSection, "File1"), "/data/C:\\MAKE.DAT");
  EXPECT_EQ(store.Get(kRecentDataSection, "stray"), "");
  EXPECT_EQ(store.Get("", "stray"), "");
}

TEST(IniSettingsStore, AFailedWriteIsReportedAndTheValueKeptForThisRun) {
  testing::TempFolder temp;
  // A folder where the file should be: the rename onto it fails.
  std::filesystem::create_directories(temp.Path() + "taken.ini");
  IniSettingsStore store(temp.Path() + "taken.ini");
  EXPECT_FALSE(store.Set(kProgramSection, kDataFilesKey, "/data/"));
  EXPECT_NE(store.LastError(), "");
  // Set returned false, yet Get still gives the value from memory.
  EXPECT_EQ(store.Get(kProgramSection, kDataFilesKey), "/data/");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

TEST(IniSettingsStore, APipeInPlaceOfTheFileIsNotWaitedOnAndNotOverwritten) {
  testing::TempFolder temp;
  const std::string path = temp.Path() + "pipe.ini";
  // A named pipe at the settings path. Opening a FIFO for reading blocks until a writer appears.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  IniSettingsStore store(path);
  EXPECT_NE(store.LastError().find("It is a pipe"), std::string::npos) << store.LastError();
  EXPECT_FALSE(store.Set(kProgramSection, kDataFilesKey, "/data/"));
  // The path is still a pipe, so the failed write did not replace it.
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST(UserSettingsFolder, FollowsTheXdgRulesUnderTheApplicationName) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string folder;
  };
  for (const Case& c : {
           // XDG_CONFIG_HOME is used only when it is absolute. A relative or empty value falls
           // back to HOME plus .config, and with neither variable the folder is empty.
           Case{{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/a"}}, "/cfg/Koralsoft/"},
           Case{{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/a/"}},
                "/home/a/.config/Koralsoft/"},
           Case{{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.config/Koralsoft/"},
           Case{{}, ""},
       }) {
    // Stands in for the process environment: a name that is not in the map gives nullopt.
    const auto environment = [&](const char* name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(UserSettingsFolder(environment), c.folder);
  }
}

}  // namespace
}  // namespace parvane
