#include "app/batch/output_checks.h"

#include <filesystem>
#include <system_error>

#include "common/file_lookup.h"

namespace parvane::batch {

namespace fs = std::filesystem;

bool OutputReplacesInput(Session& session, const std::vector<std::string>& outputs,
                         const std::vector<CommandInput>& inputs) {
  for (const std::string& output : outputs)
    for (const CommandInput& input : inputs) {
      std::error_code error;
      if (input.path.empty() || !fs::equivalent(output, input.path, error) || error) continue;
      session.ui.Show("\"" + output + "\" would replace " + input.role + " \"" + input.path +
                          "\", which this command reads." + kCR + "Choose another name.",
                      session.workspace.MessageTitle, MessageIcon::Warning);
      return true;
    }
  return false;
}

std::vector<CommandInput> WorkspaceInputs(const std::string& folder) {
  static constexpr const char* kReadExtensions[] = {".DAT", ".HDG", ".AGG", ".TAX", ".XAT", ".SCR", ".SQR"};
  std::vector<CommandInput> inputs;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string extension = ToUpperAscii(it->path().extension().string());
    for (const char* read : kReadExtensions)
      if (extension == read) inputs.push_back({it->path().string(), "the workspace file"});
  }
  return inputs;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace parvane::batch
