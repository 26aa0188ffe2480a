#pragma once
// Reading a result file as the results window does, for the commands that show or chart its
// tables.

#include <optional>
#include <string>
#include <string_view>

#include "model/session.h"

namespace parvane::batch {

/// The messages the welfare measures showed while a result's tables were prepared.
struct WelfareMessages {
  int shown = 0;     ///< every message: a welfare measure reports its failure only so
  int problems = 0;  ///< warnings and errors
};

/// Reads the result file at `path` for viewing and prepares its tables. A welfare measure
/// that failed is left at zero, which would read as "no change", so the messages shown on
/// the way are counted and returned. Nothing when the file was not read. Messages carry
/// `title`, the command's.
std::optional<WelfareMessages> ReadResultForViewing(Session& session, std::string_view title, const std::string& path);

}  // namespace parvane::batch
