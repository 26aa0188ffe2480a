#pragma once
// Process-wide workspace values that every window and operation reads: the folders and the
// limits. The title of a message is not among them: whoever shows one names it.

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

  bool DialogCancelled = false;
  std::string SelectedFolder;
  std::string GridFileName;
};

/// Sets the start-up value of every workspace value except HelpFound and CalculatorFound
/// (the start-up's file checks set those): the program and data folders are
/// `programFolder`, the scratch and dynamic folders the first non-empty of the environment
/// variables TEMP, temp, TMP, tmp and TMPDIR (else the program folder), all ending with '/'.
void InitializeWorkspace(Workspace& workspace, const std::string& programFolder,
                         const EnvironmentLookup& getEnv = ProcessEnvironment);

}  // namespace parvane
