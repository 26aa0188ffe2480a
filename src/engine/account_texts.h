#pragma once
// Messages shared by the equilibrium accounts and the model check.

namespace parvane {

inline constexpr char kSuspectArmingtonText[] = "Suspect Armington elasticity for ";
inline constexpr char kExcessiveImportDutyText[] = "Excessive import duty ";
inline constexpr char kWorldPriceText[] = "World price ";
inline constexpr char kUnrealisticExchangeRateText[] = "Unrealistic exchange rate = ";
inline constexpr char kNoDisposableIncomeText[] = " has no disposable income";
inline constexpr char kCircularTransfersText[] =
    "The transfer shares between the Federal and the State/Local government multiply to 1, "
    "so their mutual transfers have no solution.";

// Consumer good k is composite column n + k, before the replacement goods at 2n + 1: more
// consumer goods than industries do not fit the layout.
inline constexpr char kTooManyConsumerGoodsText[] = "More consumer goods than industries";

}  // namespace parvane
