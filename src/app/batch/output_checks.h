#pragma once
// The one check of a command's outputs against its inputs, made before any file is
// written, so that a save can neither destroy what the command reads nor fail half-way on a
// name that cannot be a file. Outputs and inputs are whole sets: a model's data file, a
// matrix's heading files, the parts of a wide worksheet, the pages of a multi-page save and
// the files of a dynamic run are listed with the name the user typed.

#include <string>
#include <string_view>
#include <vector>

#include "model/session.h"

namespace parvane::batch {

/// A file the command reads, with what it is for the message ("the model file").
struct CommandInput {
  std::string path;
  std::string role;
};

/// True, after a warning naming both, when an output would replace one of the inputs: the
/// same file after following links, or the file the case-insensitive lookup of the readers
/// finds (use.dat for USE.DAT). Outputs that do not exist yet replace nothing. An empty
/// output name is refused with a message too. Both warnings carry `title`, the command's.
bool OutputReplacesInput(Session& session, std::string_view title, const std::vector<std::string>& outputs,
                         const std::vector<CommandInput>& inputs);

/// A model or result file and its data file (X.VZM and X.CFF): what reading it reads, and
/// what saving it writes.
std::vector<CommandInput> ModelPairInputs(const std::string& modelPath, const std::string& role);
std::vector<std::string> ModelPairOutputs(const std::string& modelPath);

/// The files of dynamic runs in `folder`: BASE_nnn and SCEN_nnn model pairs and the runs'
/// records.
std::vector<CommandInput> SequenceInputs(const std::string& folder);

/// The files of `folder` that a command building from the benchmark workspace reads
/// (matrices, headings, schemes, exemption lists, the tax-system code, scratch tables).
std::vector<CommandInput> WorkspaceInputs(const std::string& folder);

/// `path` made absolute, as the model file names its data file.
std::string AbsolutePath(const std::string& path);

}  // namespace parvane::batch
