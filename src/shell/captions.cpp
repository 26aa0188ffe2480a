/*
 * Holds the fixed list of result and parameter table titles and returns one by its index. The
 * array is sized by kNumTableTitles, so a list longer than that count does not compile.
 */
#include "shell/captions.h"

#include <array>
#include <string_view>

namespace parvane {

namespace {

// The position in this list is the table's number, e.g. 0 is "Equation Errors" and 45 is "Model
// Closure"; inserting a title renumbers every title after it.
constexpr std::array<std::string_view, kNumTableTitles> kTableTitles = {
    "Equation Errors",
    "Excess Factor Demands",
    "Factor Prices",
    "Static Welfare Changes",
    "Dynamic Welfare Changes",
    "Inputs, Outputs, and Basic Prices",
    "Final Demands",
    "Government Consumption",
    "Personal Consumption, Saving, and Leisure",
    "Capital Consumption and Investment",
    "Personal Income",
    "Personal Income Tax",
    "Federal Tax Revenue",
    "State/Local Tax Revenue",
    "Federal Factor Taxes",
    "Federal Output Taxes",
    "Federal Taxes on Intermediate Inputs",
    "Federal Taxes on Personal Consumption",
    "Federal Taxes on Capital Replacement",
    "Federal Taxes on Net Investment",
    "Federal Taxes on Government Consumption",
    "Federal Trade Taxes",
    "Federal Income Tax",
    "State/Local Factor Taxes",
    "State/Local Output Taxes",
    "State/Local Taxes on Intermediate Inputs",
    "State/Local Taxes on Personal Consumption",
    "State/Local Taxes on Capital Replacement",
    "State/Local Taxes on Net Investment",
    "State/Local Taxes on Government Consumption",
    "State/Local Income Tax",
    "Government Tax Revenue",
    "Transfer Payment Shares",
    "Government Expenditure Coefficients",
    "Domestic Input Coefficients",
    "Imported Input Coefficients",
    "Personal Consumption Coefficients",
    "Capital Replacement Coefficients",
    "Investment Coefficients",
    "Production Function Coefficients",
    "Household Utility Function Coefficients",
    "Government Utility Function Coefficients",
    "Export Demand Coefficients",
    "Armington Function Coefficients",
    "Household Endowments and Factor Supplies",
    "Model Closure",
};

}  // namespace

std::string TableTitle(int index) {
  // A negative index or one of 46 or more gives an empty string instead of reading outside the
  // array.
  if (index < 0 || index >= kNumTableTitles) return {};
  // Returns an owned string, so callers do not depend on the view's storage.
  return std::string(kTableTitles[static_cast<std::size_t>(index)]);
}

}  // namespace parvane
