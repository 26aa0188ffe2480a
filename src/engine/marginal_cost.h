#pragma once
// The marginal cost of taxes shown under the welfare changes: welfare change per unit of
// revenue change, in total and net of the terms-of-trade gain.

#include <optional>
#include <string>

#include "model/model_store.h"

namespace parvane {

struct MarginalCostRows {
  std::string costLabel;  ///< "Federal tax, MC", "State/L tax, MC" or "MC of all taxes"
  double cost;            ///< welfare change / revenue change
  std::string efficiencyLabel;  ///< "Efficiency cost"
  double efficiencyCost;        ///< (welfare change - terms-of-trade gain) / revenue change
};

/// The two marginal-cost rows for a total welfare change `welfareChange`, with the revenue
/// change measured from the initial revenues in cell (0, 0) of the rate tables to the
/// achieved ones. The label names the government whose revenue changed when the other's
/// stayed within `Tolerance`. Empty when the revenue change is not larger than
/// 2 x Tolerance of the initial total, where the ratio would be mostly noise.
std::optional<MarginalCostRows> MarginalCostOfTaxes(const ModelStore& store,
                                                    double welfareChange,
                                                    double termsOfTradeGain);

}  // namespace parvane
