/*
 * Builds the lists of files a batch command reads and writes. OutputReplacesInput checks every
 * output against every input before a command writes anything. The input lists come from a model
 * path and its data file, or from a scan of a folder. A folder that cannot be read gives no inputs
 * and no message.
 */
#include "app/batch/output_checks.h"

#include <filesystem>
#include <system_error>

#include "common/file_lookup.h"
#include "model/model_file.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_run_files.h"

namespace parvane::batch {

namespace fs = std::filesystem;

namespace {

void Warn(Session& session, std::string_view title, const std::string& text) {
  session.ui.Show(text, title, MessageIcon::Warning);
}

}  // namespace

bool OutputReplacesInput(Session& session, std::string_view title, const std::vector<std::string>& outputs,
                         const std::vector<CommandInput>& inputs) {
  // Stops at the first empty output or the first clash, so at most one warning is shown; inputs
  // with an empty path are skipped.
  for (const std::string& output : outputs) {
    if (output.empty()) {
      Warn(session, title, "An output file needs a name; nothing is written.");
      return true;
    }
    for (const CommandInput& input : inputs) {
      if (input.path.empty() || !SameFile(output, input.path)) continue;
      Warn(session, title, "\"" + output + "\" would replace " + input.role + " \"" + input.path +
                        "\", which this command reads." + kCR + "Choose another name.");
      return true;
    }
  }
  return false;
}

std::vector<CommandInput> ModelPairInputs(const std::string& modelPath, const std::string& role) {
  return {{modelPath, role}, {DataFileNameFor(modelPath), "the data file of " + role}};
}

std::vector<std::string> ModelPairOutputs(const std::string& modelPath) {
  return {modelPath, DataFileNameFor(modelPath)};
}

std::vector<CommandInput> SequenceInputs(const std::string& folder) {
  std::vector<CommandInput> inputs;
  std::error_code error;
  // An error while listing ends the loop quietly, keeping the files found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (IsRunFileName(it->path().filename().string())) inputs.push_back({it->path().string(), "a file of the dynamic run"});
  return inputs;
}

std::vector<CommandInput> WorkspaceInputs(const std::string& folder) {
  static constexpr const char* kReadExtensions[] = {".DAT", ".HDG", ".AGG", ".TAX", ".XAT", ".SCR", ".SQR"};
  std::vector<CommandInput> inputs;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // The extension is upper-cased before the comparison, so use.dat and USE.DAT both count.
    const std::string extension = ToUpperAscii(it->path().extension().string());
    for (const char* read : kReadExtensions)
      if (extension == read) inputs.push_back({it->path().string(), "the workspace file"});
  }
  return inputs;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // When the path cannot be made absolute, it is returned unchanged.
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace parvane::batch
