#pragma once
// The per-user settings store of application "Koralsoft": string values addressed by
// section and key. It holds the data and scratch folders, the last result files shown and
// the recent-file lists; everything else is saved in the model and assumption files.

#include <string>
#include <vector>

#include "common/texts.h"
#include "shell/environment.h"

namespace parvane {

/// The application under which every implementation files its values.
inline constexpr char kSettingsApplication[] = "Koralsoft";

/// Section of the folders and of the last result files: the program title.
inline constexpr const char* kProgramSection = kProgramTitle;
/// Section of the Simulation window's recent model files.
inline constexpr char kRecentModelsSection[] = "Prv_Vzm Models";
/// Section of the spreadsheet windows' recent data files.
inline constexpr char kRecentDataSection[] = "Prv_Vzm Data";

inline constexpr char kDataFilesKey[] = "Data Files";
inline constexpr char kScratchFilesKey[] = "Scratch Files";
inline constexpr char kBaseCaseKey[] = "Base Case";
inline constexpr char kAltCaseKey[] = "Alt. Case";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  /// The value under section and key (letter case ignored, as in the system registry the
  /// store came from); empty when there is none.
  virtual std::string Get(const std::string& section, const std::string& key) const = 0;

  /// Stores a value; false when it could not be kept (it still reads back in this run).
  virtual bool Set(const std::string& section, const std::string& key,
                   const std::string& value) = 0;
};

/// Settings held in memory only: for tests and for batch runs that must not touch the
/// user's settings. Keeps sections and keys in the order they were first set.
class MemorySettingsStore : public SettingsStore {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  std::string Get(const std::string& section, const std::string& key) const override;
  bool Set(const std::string& section, const std::string& key,
           const std::string& value) override;

  /// Every section with its entries, in first-set order.
  const std::vector<Section>& Sections() const { return sections_; }

 private:
  std::vector<Section> sections_;
};

/// Settings kept in an INI file ("[section]" lines, then "key=value" lines). Every Set
/// rewrites the whole file through a temporary file and a rename, so a crash leaves the
/// old file or the new one, never half of one. Line breaks, '\', '=', brackets and other
/// characters that would change a line's meaning are written as escapes ("\n", "\\",
/// "\x3D"), so any value reads back exactly.
class IniSettingsStore : public SettingsStore {
 public:
  /// Reads the file at `path`; a missing file is an empty store. A file that exists but
  /// cannot be read is never overwritten (Set then keeps values in memory only).
  explicit IniSettingsStore(std::string path);

  std::string Get(const std::string& section, const std::string& key) const override;
  /// Stores the value and rewrites the file, creating its folder when missing.
  bool Set(const std::string& section, const std::string& key,
           const std::string& value) override;

  const std::string& Path() const { return path_; }
  /// Why the file could not be read or written last time; empty when all went well.
  const std::string& LastError() const { return lastError_; }

 private:
  bool WriteFile();

  std::string path_;
  MemorySettingsStore values_;
  bool readFailed_ = false;
  std::string lastError_;
};

/// Folder of the user's settings files of application "Koralsoft", ending with '/':
/// $XDG_CONFIG_HOME/Koralsoft/, else $HOME/.config/Koralsoft/; empty when neither is set.
std::string UserSettingsFolder(const EnvironmentLookup& getEnv = ProcessEnvironment);

}  // namespace parvane
