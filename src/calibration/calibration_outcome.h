#pragma once
// What one calibration row leaves for the calibration workbench besides the store: whether
// it succeeded, the elasticity to show, and which cells or loops the workbench must empty or
// stop. The parameters themselves are read from the store.

#include <optional>

namespace parvane {

enum class RowStatus {
  Calibrated,   ///< the row's parameters reproduce the benchmark
  Failed,       ///< the page is no longer done; values written so far stay in the store
  NotComputed,  ///< nothing was computed or stored; the row neither succeeds nor fails
};

struct RowOutcome {
  RowStatus status = RowStatus::Failed;
  /// The demand, labor-supply or saving elasticity the row shows; empty when there is none.
  std::optional<double> elasticity;
  /// Empty the typed elasticity cell (an industry supplied wholly by imports).
  bool clearTypedCell = false;
  /// Empty the derived cells of the row (an elasticity of exactly 1 was refused).
  bool clearResultCells = false;
  /// Stop the page's row loop: an inner nest of the household has not been calibrated.
  bool stopPage = false;

  bool Ok() const { return status == RowStatus::Calibrated; }
};

inline RowOutcome CalibratedRow(std::optional<double> elasticity = std::nullopt) {
  RowOutcome outcome;
  outcome.status = RowStatus::Calibrated;
  outcome.elasticity = elasticity;
  return outcome;
}

inline RowOutcome FailedRow() { return RowOutcome{}; }

}  // namespace parvane
