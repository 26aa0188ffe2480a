#pragma once
// Example economies for tests, benchmarks and the batch tool's example models. Their
// numbers are of a plausible size for a national economy (in billions), not data.

#include <cstdint>
#include <optional>
#include <string_view>

#include "synthetic/benchmark_builder.h"

namespace parvane {

enum class ExampleShape {
  Small,  ///< four industries including a trade sector, two consumer goods, two households
  World,  ///< the small economy with a rest-of-world industry (factor income from abroad)
  Large,  ///< 126 industries, 60 consumer goods, 20 households: the largest aggregation
};

EconomyDesign ExampleEconomy(ExampleShape shape);

/// An economy of any size from a deterministic draw: input structures, factor shares, trade
/// and taxes of plausible size, a trade sector as the last industry, households ordered by
/// income. The large example is GeneratedEconomy(126, 60, 20, 2026).
EconomyDesign GeneratedEconomy(int industries, int consumerGoods, int households, std::uint64_t seed);

/// "small", "world" or "large".
std::optional<ExampleShape> ParseExampleShape(std::string_view name);

}  // namespace parvane
