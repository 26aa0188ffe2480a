#pragma once
// Aggregation schemes that shrink long raw lists to a size the model takes, for generated
// workspaces whose industry, consumption or household lists are longer than an aggregated
// model may be.

#include "common/matrix.h"
#include "model/session.h"

namespace parvane {

/// The most items an aggregated list of a generated workspace keeps.
inline constexpr int kLargestAggregate = 126;

/// A scheme over `count` items that merges runs of consecutive items into their first one so
/// that `limit` aggregates remain, the last `keepLast` items staying aggregates of their own.
/// The identity when `count` <= `limit`. Needs `limit` > `keepLast`.
IntVector ConsecutiveScheme(int count, int limit, int keepLast);

/// The aggregate counts a generated workspace's schemes leave.
struct ReducedSizes {
  int industries = 0, consumerGoods = 0, households = 0;
};

/// Writes INDUSTRY.AGG, PCE.AGG and HH.AGG into the data folder for each list longer than
/// kLargestAggregate (consumption categories also no more than the aggregated industries),
/// keeping the last `specialIndustries` industries (trade, rest of the world) and the three
/// personal-tax rows of the consumption list on their own. False after a message.
bool WriteReductionSchemes(Session& session, int industries, int specialIndustries, int consumerGoods,
                           int households, ReducedSizes& sizes);

}  // namespace parvane
