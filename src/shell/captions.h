#pragma once
// Captions shared by the result, comparison and simulation tables, and the titles of the
// result and parameter tables.

#include <string>

namespace parvane {

inline constexpr char kCaptionCompensating[] = "Compensating";
inline constexpr char kCaptionEquivalent[] = "Equivalent";
inline constexpr char kCaptionFixedInvestment[] = "Fixed Investment";
inline constexpr char kCaptionIndustry[] = "INDUSTRY";
inline constexpr char kCaptionPercentOfGnp[] = "in % of GNP";
inline constexpr char kCaptionPercentOfGdp[] = "in % of GDP";
inline constexpr char kCaptionTotal[] = "TOTAL";
inline constexpr char kCaptionExports[] = "Exports";
inline constexpr char kCaptionImports[] = "Imports";
inline constexpr char kCaptionCapital[] = "Capital";
inline constexpr char kCaptionLabor[] = "Labor";
inline constexpr char kCaptionSaving[] = "Saving";
inline constexpr char kCaptionIncome[] = "Income";
inline constexpr char kCaptionFederal[] = "Federal";
inline constexpr char kCaptionStateLocal[] = "State/Local";
inline constexpr char kCaptionProperty[] = "Property";
inline constexpr char kCaptionCapitalIncome[] = "Capital income";
inline constexpr char kCaptionHousehold[] = "HOUSEHOLD";

/// The widest industry label a table's first column is sized for.
inline constexpr char kIndustryLabelSample[] = "INDUSTRY INDUS";

// Submenus shared by the menus that reach tables of taxes and of the model's parameters (the
// Shocks menu and the comparison's More menu).
inline constexpr char kMenuTaxesAndTransfers[] = "&Taxes && Transfers";
inline constexpr char kMenuFederal[] = "&Federal";
inline constexpr char kMenuStateAndLocal[] = "&State and Local";
inline constexpr char kMenuConsumption[] = "&Consumption";
inline constexpr char kMenuTrade[] = "Tra&de";
inline constexpr char kMenuProduction[] = "&Production";

/// Number of table titles; titles are numbered 0 .. kNumTableTitles - 1.
inline constexpr int kNumTableTitles = 46;

/// Title of result or parameter table `index` (0 "Equation Errors" .. 45 "Model Closure");
/// empty outside 0 .. 45.
std::string TableTitle(int index);

}  // namespace parvane
