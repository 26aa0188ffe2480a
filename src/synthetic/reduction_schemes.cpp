/*
 * Builds aggregation schemes that map each item to the first item of its group. A scheme file is
 * written only for a list longer than its limit.
 */
#include "synthetic/reduction_schemes.h"

#include <algorithm>

#include "model/benchmark_files.h"

namespace parvane {

IntVector ConsecutiveScheme(int count, int limit, int keepLast) {
  IntVector scheme(count);
  for (int k = 1; k <= count; ++k) scheme(k) = static_cast<std::int16_t>(k);
  if (count <= limit) return scheme;
  const int merged = count - keepLast, groups = limit - keepLast;
  for (int k = 1; k <= merged; ++k) {
    const int group = static_cast<int>(static_cast<long long>(k - 1) * groups / merged);
    // With count 10, limit 5 and keepLast 1, items 1 to 3 map to 1, 4 and 5 to 4, 6 and 7 to 6, 8
    // and 9 to 8, and 10 stays.
    const int head = 1 + static_cast<int>((static_cast<long long>(group) * merged + groups - 1) / groups);
    scheme(k) = static_cast<std::int16_t>(head);
  }
  return scheme;
}

namespace {

bool WriteIfReduced(Session& s, const char* fileName, int count, int limit, int keepLast, int& aggregates) {
  // Equals min(count, limit). It is set before the early return so the sizes are filled even when
  // no file is written.
  aggregates = std::min(count - keepLast, limit - keepLast) + keepLast;
  if (count <= limit) return true;
  return WriteSchemeFile(s, fileName, count, ConsecutiveScheme(count, limit, keepLast));
}

}  // namespace

bool WriteReductionSchemes(Session& session, int industries, int specialIndustries, int consumerGoods,
                           int households, ReducedSizes& sizes) {
  if (!WriteIfReduced(session, "INDUSTRY.AGG", industries, kLargestAggregate, specialIndustries, sizes.industries))
    return false;
  const int goodsLimit = std::min(kLargestAggregate, sizes.industries);
  int goodsWithTaxRows = 0;
  // The three trailing tax rows are kept alone. The goods' limit depends on the aggregated
  // industries, which is why the industry scheme is written first.
  if (!WriteIfReduced(session, "PCE.AGG", consumerGoods + 3, goodsLimit + 3, 3, goodsWithTaxRows)) return false;
  sizes.consumerGoods = goodsWithTaxRows - 3;
  return WriteIfReduced(session, "HH.AGG", households, kLargestAggregate, 0, sizes.households);
}

}  // namespace parvane
