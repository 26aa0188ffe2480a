#pragma once
// Where the running program finds itself and its environment variables. The lookup is a
// function so that tests can supply their own environment.

#include <functional>
#include <optional>
#include <string>

namespace parvane {

/// Value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

/// Folder of the running executable, ending with '/'; the current folder when the
/// executable's path cannot be read.
std::string ExecutableFolder();

}  // namespace parvane
