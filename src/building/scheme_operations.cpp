/*
 * Applies aggregation schemes to matrices and finds the trade and rest-of-world sectors by their
 * names. ResolveHeads follows each item's chain of entries to its retained item. SchemeProblem and
 * both aggregations build on it, so a scheme is judged the same way wherever it is used. The
 * aggregations check everything before the first change to the matrix.
 */
#include "building/scheme_operations.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/file_lookup.h"
#include "common/ui.h"

namespace parvane {

namespace {

/// The retained item at the end of each item's chain of entries, in heads[1..count]; empty
/// text when every chain ends, else why one does not.
std::string ResolveHeads(const IntVector& scheme, int count, std::vector<int>& heads) {
  if (count < 0) return "The number of items is negative.";
  if (scheme.Upper() < count)
    return "The scheme has " + std::to_string(scheme.Upper() < 0 ? 0 : scheme.Upper()) +
           " entries for " + std::to_string(count) + " items.";
  // 0 = not yet seen, -1 = on the chain being followed, otherwise the head found.
  heads.assign(static_cast<std::size_t>(count) + 1, 0);
  std::vector<int> chain;
  for (int k = 1; k <= count; ++k) {
    chain.clear();
    int item = k;
    int head = 0;
    // Example: with entries (1, 3, 1) for items 1..3, the walk from item 2 marks item 2 and moves
    // to item 3. It then marks item 3 and reaches item 1, whose entry is itself, so heads becomes
    // (1, 1, 1). Entries 2→3 and 3→2 instead reach a marked item and are refused.
    for (;;) {
      if (heads[item] > 0) {
        head = heads[item];
        break;
      }
      // Heads left by earlier chains are all positive, so a -1 can only come from this walk: the
      // chain has come back to itself.
      if (heads[item] < 0)
        return "Item " + std::to_string(k) +
               " is merged along a circle of entries that reaches no retained item.";
      const int target = scheme(item);
      if (target == item) {
        head = item;
        break;
      }
      if (target < 1 || target > count)
        return "Item " + std::to_string(item) + " is merged into item " +
               std::to_string(target) + ", which is not one of the items 1 to " +
               std::to_string(count) + ".";
      heads[item] = -1;
      chain.push_back(item);
      item = target;
    }
    // This sets the end item as well, which covers an item whose own entry ended the walk.
    heads[item] = head;
    for (int member : chain) heads[member] = head;
  }
  return {};
}

}  // namespace

std::string SchemeProblem(const IntVector& scheme, int count) {
  std::vector<int> heads;
  return ResolveHeads(scheme, count, heads);
}

bool AggregateRows(int& rows, int cols, Matrix& matrix, const IntVector& scheme) {
  std::vector<int> heads;
  if (!ResolveHeads(scheme, rows, heads).empty()) return false;
  if (rows > matrix.UpperRow() || cols < 0 || cols > matrix.UpperCol()) return false;
  // Every merged row goes straight into the retained row at the end of its chain, so the
  // result does not depend on whether a chain's intermediate item comes before or after.
  for (int k = 1; k <= rows; ++k)
    if (heads[k] != k)
      for (int j = 1; j <= cols; ++j) matrix(heads[k], j) += matrix(k, j);
  // kept never exceeds k, so each copy lands on a row already merged away or already moved. Heads
  // (1, 1, 3) keep rows 1 and 3, move row 3 to row 2 and give rows = 2.
  int kept = 0;
  for (int k = 1; k <= rows; ++k) {
    if (heads[k] != k) continue;
    ++kept;
    if (kept != k)
      for (int j = 1; j <= cols; ++j) matrix(kept, j) = matrix(k, j);
  }
  rows = kept;
  return true;
}

bool AggregateColumns(int rows, int& cols, Matrix& matrix, const IntVector& scheme) {
  std::vector<int> heads;
  if (!ResolveHeads(scheme, cols, heads).empty()) return false;
  if (cols > matrix.UpperCol() || rows < 0 || rows > matrix.UpperRow()) return false;
  for (int k = 1; k <= cols; ++k)
    if (heads[k] != k)
      for (int i = 1; i <= rows; ++i) matrix(i, heads[k]) += matrix(i, k);
  int kept = 0;
  for (int k = 1; k <= cols; ++k) {
    if (heads[k] != k) continue;
    ++kept;
    if (kept != k)
      for (int i = 1; i <= rows; ++i) matrix(i, kept) = matrix(i, k);
  }
  cols = kept;
  return true;
}

SpecialSectors FindTradeAndRestOfWorld(Session& session, std::string_view title, const NameList& names, int count) {
  static constexpr std::array<std::string_view, 4> kTradeWords{"TRADE", "HANDEL", "COMERCIO",
                                                               "COMMERCE"};
  static constexpr std::array<std::string_view, 7> kRestOfWorldWords{
      "REST OF WORLD", "REST OF THE WORLD", "ROW",           "R.O.W.",
      "AUSLAND",       "RESTO DEL MUNDO",   "RESTE DU MONDE"};
  const auto contains = [](const std::string& upperName, const auto& words) {
    for (std::string_view word : words)
      if (upperName.find(word) != std::string::npos) return true;
    return false;
  };
  // Names past the end of the list are never looked at, even when count is larger.
  const int last = count < names.Upper() ? count : names.Upper();

  SpecialSectors found;
  for (int k = 1; k <= last; ++k) {
    // Matching is by substring of the upper-cased name, so a word anywhere in the name counts.
    if (!contains(ToUpperAscii(names(k)), kTradeWords)) continue;
    if (found.trade == 0) {
      found.trade = k;
      continue;
    }
    session.ui.Show(std::string("Only one Trade sector is allowed") + kCRCR +
                        "You will have to aggregate \"" + names(found.trade) + "\" to " +
                        names(k) + kCR +
                        "or avoid using the same words twice when naming industries",
                    title, MessageIcon::None);
    // The search stops at the second trade name, so the first one stays in found.trade and any
    // later one goes unreported.
    break;
  }
  for (int k = 1; k <= last; ++k) {
    // The first name holding any of the words is taken; later ones are not reported.
    if (contains(ToUpperAscii(names(k)), kRestOfWorldWords)) {
      found.restOfWorld = k;
      break;
    }
  }
  return found;
}

}  // namespace parvane
