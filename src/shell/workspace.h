#pragma once
// Process-wide workspace values that every window and operation reads: the folders, the
// limits and the title of the message boxes of the window in front.

#include <string>

#include "shell/environment.h"

namespace parvane {

/// Help contents page, relative to the program folder.
inline constexpr char kHelpFileName[] = "docs/help/index.html";
/// The external calculator, installed beside the program.
inline constexpr char kCalculatorFileName[] = "tallix";

struct Workspace {
  std::string ProgramFolder;  ///< ends with '/'
  std::string DataFolder;     ///< "Data Files": benchmark files, INDIRECT.TAX, PRECALIB.CFF
  std::string ScratchFolder;  ///< "Scratch Files": intermediate files
  std::string DynamicFolder;  ///< base and scenario files of dynamic runs
  std::string HelpFilePath;
  bool HelpFound = false;
  bool CalculatorFound = false;

  int MaxIndustryAggregates = 126;
  int MaxGoodAggregates = 126;
  int MaxHouseholdAggregates = 126;
  int SpreadsheetMaxRows = 128;
  int SpreadsheetMaxCols = 128;

  std::string MessageTitle;  ///< title of the message boxes of the window in front
  bool DialogCancelled = false;
  std::string SelectedFolder;
  std::string GridFileName;
};

/// Makes an operation's title the message title for the scope and puts the caller's back
/// afterwards, also when the operation fails early.
class MessageTitleScope {
 public:
  MessageTitleScope(Workspace& workspace, const char* title)
      : workspace_(workspace), previous_(workspace.MessageTitle) {
    workspace_.MessageTitle = title;
  }
  ~MessageTitleScope() { workspace_.MessageTitle = previous_; }
  MessageTitleScope(const MessageTitleScope&) = delete;
  MessageTitleScope& operator=(const MessageTitleScope&) = delete;

 private:
  Workspace& workspace_;
  std::string previous_;
};

/// Sets the start-up value of every workspace value except HelpFound and CalculatorFound
/// (the start-up's file checks set those): the program and data folders are
/// `programFolder`, the scratch and dynamic folders the first non-empty of the environment
/// variables TEMP, temp, TMP, tmp and TMPDIR (else the program folder), all ending with '/'.
void InitializeWorkspace(Workspace& workspace, const std::string& programFolder,
                         const EnvironmentLookup& getEnv = ProcessEnvironment);

}  // namespace parvane
