/*
 * Holds the seven calibration pages in one static table indexed by page number, from which the
 * window builds each grid. For each page it reads the row count and row names from the store's
 * dimensions. Each entry pairs a reference to the elasticity it edits in the store with the
 * routine that calibrates one row, and gives the store readers for its derived columns.
 */
#include "calibration/calibration_pages.h"

#include <array>

#include "calibration/goods_calibration.h"
#include "calibration/household_calibration.h"
#include "calibration/production_calibration.h"
#include "calibration/trade_calibration.h"

namespace parvane {

namespace {

const std::array<CalibrationPageLayout, kCalibrationPageCount>& Pages() {
  // The entries run in page order, so kExportPage and kIncomeTaxPage index into this list. The
  // income-tax entry has no columns, elasticity or routine. Only the leisure and saving routines
  // pass on the income-tax flag; the other pages ignore it.
  static const std::array<CalibrationPageLayout, kCalibrationPageCount> pages{{
      {"Production Function Parameters", "&Production Functions",
       "Edit the elasticity of substitution of capital for labor (Sigma)", PageRows::Industries,
       "INDUSTRY", " SubstitutionSubstitution ", " SUBSTITUTION ",
       {{"Sigma", "#0.00000000"},
        {"Delta", "#0.00000000", [](const ModelStore& m, int i) { return m.Delta(i); }},
        {"Phi", "######0.0000000", [](const ModelStore& m, int i) { return m.Phi(i); }}},
       [](ModelStore& m, int i) -> double& { return m.Sigma(i); },
       [](Session& s, int i, double x, bool) { return CalibrateProduction(s, i, x); }},
      {"Foreign Demand for Exports", "&Export Demands",
       "Edit the price elasticity of foreign demand for domestic exports", PageRows::Industries,
       "INDUSTRY", " PRICE ELASTICITY ", " PRICE ELASTICITY ",
       {{"Price Elasticity", "##0.000000000"},
        {"Scalar", "######0.00000000", [](const ModelStore& m, int i) { return m.ExportScale(i); }}},
       [](ModelStore& m, int i) -> double& { return m.ExportElasticity(i); },
       [](Session& s, int i, double x, bool) { return CalibrateExportDemand(s, i, x); }},
      {"Armington Coefficients", "&Import Demands",
       "Edit the elasticity of substitution of imported for domestic goods", PageRows::Industries,
       "INDUSTRY", " Armington Elasticity ", " Armington Elasticity ",
       {{"Armington Elasticity", "##0.00000000000"},
        {"Share Parameter", "#0.000000000", [](const ModelStore& m, int i) { return m.ArmingtonParams(i, 1); }},
        {"Demand Elasticity", "#####0.0000000"}},
       [](ModelStore& m, int i) -> double& { return m.ArmingtonParams(i, 2); },
       [](Session& s, int i, double x, bool) { return CalibrateImportDemand(s, i, x); }},
      {"The Income Tax System", "Income &Tax",
       "Enter fractions of saving and capital income excluded from income taxable by federal govt.",
       PageRows::None, "", " HOUSEHOLDS ", " HOUSEHOLDS ", {}},
      {"Sub-Utility of Current Consumption", "Demand for &Goods",
       "Edit the elasticity of substitution of goods for goods (not equal to 1.0)", PageRows::Agents,
       "HOUSEHOLD", " HOUSEHOLDS ", " Elast. of Substitution ",
       {{"Elast. of Substitution", "##0.00000000"},
        {"Sub-Utility", "######0.0000000", [](const ModelStore& m, int a) { return m.GoodsUtility(a); }}},
       [](ModelStore& m, int a) -> double& { return m.SubBeta(a); },
       [](Session& s, int a, double x, bool) { return CalibrateGoodsDemand(s, a, x); }},
      {"Income and Leisure Choices", "Demand for &Leisure",
       "Edit the elasticity of substitution of goods for leisure (not equal to 1.0)", PageRows::Households,
       "HOUSEHOLD", " HOUSEHOLDS ", " Substitution Elast. ",
       {{"Substitution Elast.", "##0.00000000"},
        {"Labor Supply E.", "####0.00000"},
        {"Share Parameter", "##0.00000000",
         [](const ModelStore& m, int h) { return m.AgentUtilityShares(m.NumAgentGoods + 2, h); }},
        {"Sub-Utility", "######0.0000000", [](const ModelStore& m, int h) { return m.GoodsLeisureUtility(h); }}},
       [](ModelStore& m, int h) -> double& { return m.Omega(h); },
       [](Session& s, int h, double x, bool taxDone) { return CalibrateLeisureDemand(s, h, x, taxDone); }},
      {"Saving Parameters", "Demand for &Savings",
       "Edit the elasticity of substitution of current goods and leisure for future consumption (not = 1.0)",
       PageRows::Households, "HOUSEHOLD", " HOUSEHOLDS ", " Substitution Elast. ",
       {{"Substitution Elast.", "##0.00000000"},
        {"Saving Elasticity", "####0.00000"},
        {"Share Parameter", "##0.00000000",
         [](const ModelStore& m, int h) { return m.AgentUtilityShares(m.NumAgentGoods + 1, h); }},
        {"Total Utility", "######0.0000000", [](const ModelStore& m, int h) { return m.BaseUtility(h); }}},
       [](ModelStore& m, int h) -> double& { return m.Beta(h); },
       [](Session& s, int h, double x, bool taxDone) { return CalibrateSavingDemand(s, h, x, taxDone); }},
  }};
  return pages;
}

}  // namespace

// Pages outside 0..6 throw std::out_of_range from at().
const CalibrationPageLayout& PageLayout(int page) { return Pages().at(static_cast<std::size_t>(page)); }

// One heading row plus one row per member: 5 industries give 6 rows, and 4 households give 7 agent
// rows with the two governments. The income-tax page gets a heading and one row.
int PageGridRows(const ModelStore& store, int page) {
  switch (PageLayout(page).rows) {
    case PageRows::Industries: return store.NumIndustries + 1;
    case PageRows::Agents: return store.NumHouseholds > 0 ? store.NumHouseholds + 3 : 1;  // no data: no governments
    case PageRows::Households: return store.NumHouseholds + 1;
    case PageRows::None: break;
  }
  return 2;
}

// Industry pages name rows from the industries; every other page, the income-tax page included,
// from the agents.
const std::string& PageRowName(const ModelStore& store, int page, int row) {
  return PageLayout(page).rows == PageRows::Industries ? store.IndustryName(row) : store.AgentName(row);
}

}  // namespace parvane
