#pragma once
// Runs the batch tool as a user would from a shell, capturing what it prints.

#include <string>

#include "support/temp_folder.h"

namespace parvane::testing {

struct BatchRun {
  int status = -1;  ///< exit status; -1 when the program did not exit normally
  std::string out, err;
};

/// `path` in single quotes, for a command line (paths with blanks stay one argument).
std::string Quoted(const std::string& path);

/// Runs `parvane-batch arguments`; standard output and error go through files in `folder`.
BatchRun RunBatch(const TempFolder& folder, const std::string& arguments);

}  // namespace parvane::testing
