/*
 * Tests that InitializeWorkspace derives the workspace folders from a program folder and an
 * injected environment lookup, so no real environment variable is read. One test traces the order
 * in which temporary variables are tried for the scratch folder. The other checks the fixed
 * folders, the help path and the limits, and which earlier fields survive.
 */
#include "shell/workspace.h"

#include <gtest/gtest.h>

#include <map>

namespace parvane {
namespace {

// The map is moved into the lambda, so the lookup owns its copy. A name missing from the map
// yields nullopt; the cases pass over a missing name just as they pass over an empty value.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

TEST(InitializeWorkspace, ScratchFolderIsTheFirstNonEmptyTemporaryVariable) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string scratch;
  };
  for (const Case& c : {
           // TEMP, temp, TMP and tmp are tried in that order, and empty values are skipped. A
           // slash is appended only when missing ("/t2/" stays "/t2/"). With all four empty and no
           // TMPDIR, the program folder is used. TMPDIR counts only when none of the four has a
           // value: in the last case "tmp" wins over it.
           Case{{{"TEMP", "/t1"}, {"temp", "/t2"}, {"TMP", "/t3"}, {"tmp", "/t4"}}, "/t1/"},
           Case{{{"TEMP", ""}, {"temp", "/t2/"}, {"TMP", "/t3"}}, "/t2/"},
           Case{{{"TEMP", ""}, {"temp", ""}, {"TMP", "/t3"}, {"tmp", "/t4"}}, "/t3/"},
           Case{{{"TEMP", ""}, {"TMP", ""}, {"tmp", "/t4"}}, "/t4/"},
           Case{{{"TEMP", ""}, {"temp", ""}, {"TMP", ""}, {"tmp", ""}}, "/opt/parvane/"},
           Case{{{"TMPDIR", "/other"}}, "/other/"},
           Case{{{"tmp", "/t4"}, {"TMPDIR", "/other"}}, "/t4/"},
       }) {
    Workspace ws;
    InitializeWorkspace(ws, "/opt/parvane", FakeEnvironment(c.environment));
    EXPECT_EQ(ws.ScratchFolder, c.scratch);
    // The dynamic folder starts out equal to the scratch folder.
    EXPECT_EQ(ws.DynamicFolder, c.scratch);
  }
}

TEST(InitializeWorkspace, SetsFoldersAndLimitsAndKeepsTheFileChecks) {
  Workspace ws;
  ws.HelpFound = true;
  ws.MaxGoodAggregates = 3;
  ws.SpreadsheetMaxRows = 20;
  ws.GridFileName = "/old/grid.dif";
  // The program folder already ends in a slash, and no second slash is added.
  InitializeWorkspace(ws, "/opt/parvane/", FakeEnvironment({}));

  EXPECT_EQ(ws.ProgramFolder, "/opt/parvane/");
  EXPECT_EQ(ws.DataFolder, "/opt/parvane/");
  EXPECT_EQ(ws.HelpFilePath, "/opt/parvane/docs/help/index.html");
  // HelpFound is kept from before the call, while the limits and the grid file name are reset
  // whatever they held.
  EXPECT_TRUE(ws.HelpFound);
  EXPECT_FALSE(ws.CalculatorFound);
  EXPECT_EQ(ws.MaxIndustryAggregates, 126);
  EXPECT_EQ(ws.MaxGoodAggregates, 126);
  EXPECT_EQ(ws.MaxHouseholdAggregates, 126);
  EXPECT_EQ(ws.SpreadsheetMaxRows, 128);
  EXPECT_EQ(ws.SpreadsheetMaxCols, 128);
  EXPECT_EQ(ws.GridFileName, "");
}

}  // namespace
}  // namespace parvane
