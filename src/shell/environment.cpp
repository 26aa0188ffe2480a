/*
 * Reads environment variables and finds the folder of the running executable.
 */
#include "shell/environment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace parvane {

namespace fs = std::filesystem;

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string ExecutableFolder() {
  std::error_code ec;
  // The /proc/self/exe link names the executable on Linux. On failure the current folder is used;
  // if that fails too, the folder is empty and the result is "/".
  fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || folder.empty()) folder = fs::current_path(ec);
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace parvane
