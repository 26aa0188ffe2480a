#pragma once
// The sample workspace every user starts from: a stylised national economy of fifteen
// commodities made by fifteen industries (with secondary products), a trade and a
// rest-of-world sector, twelve consumption categories and ten income deciles, its State
// sales-tax exemptions, the schemes that aggregate it to eleven industries, eight consumer
// goods and five quintiles, and the names of those aggregates. data/sample is what
// WriteSampleWorkspace writes; a test keeps the two the same.

#include <string>
#include <string_view>
#include <vector>

#include "synthetic/benchmark_builder.h"
#include "synthetic/make_structure.h"

namespace parvane {

/// The economy, in billions a year; its industries are the workspace's commodities.
EconomyDesign SampleEconomy();

/// Which of the fifteen industries make which commodities.
MakeStructure SampleMake();

/// Writes the whole sample into `dataFolder` (ending with '/'): benchmark and heading files,
/// INDIRECT.TAX, the six exemption lists, the tax margin files, INDUSTRY.AGG, PCE.AGG,
/// HH.AGG and the aggregates' names files. False after a message (the builder's and the
/// names files' titled `title`).
bool WriteSampleWorkspace(Session& session, std::string_view title, const std::string& dataFolder);

/// The names files of the sample's aggregates, in the order of the aggregation lists.
inline constexpr const char* kSampleNamesFiles[] = {"INDNAMES.SCR", "PCENAMES.SCR", "HHNAMES.SCR"};

}  // namespace parvane
