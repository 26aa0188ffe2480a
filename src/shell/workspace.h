#pragma once
// Process-wide workspace values that every window and operation reads: the folders, the
// limits and the title of the message boxes of the window in front.

#include <string>

namespace parvane {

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

}  // namespace parvane
