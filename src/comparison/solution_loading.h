#pragma once
// Reading the solutions a comparison sets side by side: each one loaded for viewing with its
// results prepared, and every one after the first refused unless it has the first one's
// dimensions, since their tables could not be laid over each other.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "model/session.h"

namespace parvane {

/// The dimensions (industries, households, consumer goods) of the first solution of a
/// comparison, which every later one must share.
class ComparedSolutions {
 public:
  /// Loads the solution at `path` into the session's model and prepares its results. The
  /// first solution (`first`) sets the dimensions; a later one with others calls `refuse`
  /// (which shows why) and is not taken. False when the solution was not taken. The accounts'
  /// and the results' messages carry `title`.
  bool Load(Session& session, std::string_view title, const std::string& path, bool first,
            const std::function<void()>& refuse);

 private:
  std::array<int, 3> dimensions_{};
};

}  // namespace parvane
