#pragma once
// A shock given as text, for the batch tool and scenario files: which cells of which shock
// table to change, and the formula of X (each cell's current value) that gives the new
// value. Applying it is what the simulation window does when the analyst selects the cells,
// presses "E&valuate" and moves on: the table is stored with all of its rules.
//
//   TABLE:ROWS:COLS=FORMULA     e.g.  0:*:1=X*1.1   20:3-5:2 = X+0.01
//
// TABLE is 0..31. ROWS and COLS are each a grid index (1 is the first row or column of
// data; 0 holds the headings and labels), a range a-b, or "*": every data row that may be
// edited (the TOTAL row never; in the revenue table only the targets) or every data column.

#include <optional>
#include <string>
#include <string_view>

#include "model/session.h"
#include "simulation/simulation_state.h"

namespace parvane {

/// Grid indices first..last (inclusive, 1-based), or every one when `all`.
struct ShockIndexRange {
  int first = 1;
  int last = 1;
  bool all = false;
  bool operator==(const ShockIndexRange&) const = default;
};

struct ShockRequest {
  int table = 0;
  ShockIndexRange rows;
  ShockIndexRange cols;
  std::string formula;
  bool operator==(const ShockRequest&) const = default;
};

/// Reads `text`; on a malformed text returns nothing and says why in `error`.
std::optional<ShockRequest> ParseShock(std::string_view text, std::string& error);

/// Builds the table from the session's model, evaluates the formula on every selected cell
/// that holds a value, and stores the table. False, after a message (title "Simulation
/// Error"), when the cells are not in the table or cannot be edited, when the formula fails
/// for a cell (nothing is stored then), or when the store is refused. On success the model
/// differs from its file: `state.ModelChanged` is set.
bool ApplyShock(Session& session, SimulationState& state, const ShockRequest& shock);

}  // namespace parvane
