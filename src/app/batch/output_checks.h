#pragma once
// Checks of a command's output names made before any work is done, so that a save can
// neither destroy what the command reads nor fail half-way on a name that cannot be a file.

#include <string>
#include <vector>

#include "shell/session.h"

namespace parvane::batch {

/// A file the command reads, with what it is for the message ("the model file").
struct CommandInput {
  std::string path;
  std::string role;
};

/// True, after a warning naming both, when an output would replace one of the inputs (the
/// same file under any name). Outputs that do not exist yet replace nothing.
bool OutputReplacesInput(Session& session, const std::vector<std::string>& outputs,
                         const std::vector<CommandInput>& inputs);

/// The files of `folder` that a command building from the benchmark workspace reads
/// (matrices, headings, schemes, exemption lists, the tax-system code, scratch tables).
std::vector<CommandInput> WorkspaceInputs(const std::string& folder);

/// `path` made absolute, as the model file names its data file.
std::string AbsolutePath(const std::string& path);

}  // namespace parvane::batch
