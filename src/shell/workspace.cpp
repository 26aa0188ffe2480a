#include "shell/workspace.h"

#include "shell/paths.h"

namespace parvane {

void InitializeWorkspace(Workspace& workspace, const std::string& programFolder,
                         const EnvironmentLookup& getEnv) {
  const std::string program = EnsureTrailingBackslash(programFolder);

  std::string scratch = program;
  // TMPDIR is where POSIX systems name the temporary folder; it comes after the
  // traditional names so a TEMP set on purpose still wins.
  for (const char* name : {"TEMP", "temp", "TMP", "tmp", "TMPDIR"}) {
    const std::optional<std::string> value = getEnv ? getEnv(name) : std::nullopt;
    if (value && !value->empty()) {
      scratch = EnsureTrailingBackslash(*value);
      break;
    }
  }

  // The limits, titles and dialog values start from the struct's own defaults; the two
  // file checks ran before and keep their answers.
  Workspace fresh;
  fresh.HelpFound = workspace.HelpFound;
  fresh.CalculatorFound = workspace.CalculatorFound;
  fresh.ProgramFolder = program;
  fresh.DataFolder = program;
  fresh.ScratchFolder = scratch;
  fresh.DynamicFolder = scratch;
  fresh.HelpFilePath = program + kHelpFileName;
  workspace = std::move(fresh);
}

}  // namespace parvane
