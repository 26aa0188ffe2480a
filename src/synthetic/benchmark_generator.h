#pragma once
// Writes a complete benchmark workspace (the data files, heading files and INDIRECT.TAX that
// an analyst starts from) for an economy described compactly, so that the indirect tax
// margins, aggregation and pre-calibration run on it without a data error. Values are in
// the files' units (thousands of the model's).

#include <string>
#include <string_view>
#include <vector>

#include "synthetic/benchmark_builder.h"
#include "synthetic/make_structure.h"

namespace parvane {

/// Builds `economy`, whose industries are taken as the commodities of the workspace, and
/// writes its benchmark files into `dataFolder` (ending with '/') with the industries of
/// `make` making them; computes the tax margin files there with the default tax system and
/// folds the taxes they place into the use table's indirect business taxes. That tax system
/// does not reach intermediate inputs, so the economy is built without input taxes. The
/// session's model holds the built benchmark afterwards. False after a message (the
/// builder's titled `title`).
bool WriteBenchmarkWorkspace(Session& session, std::string_view title, const EconomyDesign& economy,
                             const MakeStructure& make, const std::string& dataFolder);

/// The names of the economy's industries, which a written workspace takes as its commodities.
std::vector<std::string> CommodityNames(const EconomyDesign& economy);

/// The same with one industry per commodity: pre-calibration gives the built benchmark back.
bool WriteBenchmarkWorkspace(Session& session, std::string_view title, const EconomyDesign& economy,
                             const std::string& dataFolder);

}  // namespace parvane
