#pragma once
// Aggregation schemes applied to matrices, and the recognition of the trade and
// rest-of-world sectors by their names.
//
// A scheme holds entries 1..N (16-bit): entry k is the index of the item heading the
// aggregate that contains item k; item k is retained when entry k == k. An entry may point
// to an item that is itself merged into a third one (the scheme editor allows it); such a
// chain is followed to the retained item at its end, whatever the order of the items.

#include <string>
#include <string_view>

#include "common/matrix.h"
#include "model/model_store.h"
#include "model/session.h"

namespace parvane {

/// Why `scheme` cannot aggregate items 1..count: an entry outside 1..count, a chain of
/// entries that runs in a circle without reaching a retained item, or fewer entries than
/// items. Empty when the scheme is sound. Callers show it before aggregating.
std::string SchemeProblem(const IntVector& scheme, int count);

/// Merges rows 1..rows (columns 1..cols) by `scheme` and compacts the retained rows to the
/// front; `rows` becomes their number and rows beyond it keep what they held. Returns false,
/// and leaves the matrix and `rows` untouched, when `SchemeProblem(scheme, rows)` is not
/// empty or the matrix is smaller than the counts.
bool AggregateRows(int& rows, int cols, Matrix& matrix, const IntVector& scheme);

/// The same for columns.
bool AggregateColumns(int rows, int& cols, Matrix& matrix, const IntVector& scheme);

/// Positions (1-based, 0 = none) of the trade and rest-of-world sectors among names 1..count.
struct SpecialSectors {
  int trade = 0;
  int restOfWorld = 0;
};

/// Finds the sectors by the words in their names; a second trade sector is reported in a
/// plain message under `title` and the first one kept.
SpecialSectors FindTradeAndRestOfWorld(Session& session, std::string_view title, const NameList& names, int count);

}  // namespace parvane
