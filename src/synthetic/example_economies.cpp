/*
 * Builds economy designs: a hand-written four-industry economy, a variant that appends a
 * rest-of-world industry by padding every input and composition vector with a zero, and economies
 * of any size drawn from a seeded Draw. Vectors are indexed by industry in the order of the
 * industries list, while tradeIndustry and restOfWorldIndustry are numbered from 1. A generated
 * economy depends on the order of its draws: industries first, then composites, then households,
 * so adding or moving a draw changes every later value for the same seed.
 */
#include "synthetic/example_economies.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "synthetic/deterministic_draw.h"

namespace parvane {

namespace {

CompositeDesign Composite(std::string name, std::vector<double> composition, double federalTax,
                        double stateTax) {
  return {std::move(name), std::move(composition), federalTax, stateTax};
}

// Gives every industry the same input, factor, property and output tax rates; only structure,
// factor shares and trade vary by caller.
IndustryDesign Industry(std::string name, std::vector<double> inputs, double laborShare,
                      double replacementShare, double importShare, double importDuty,
                      double exports) {
  // Sales, payroll, corporate, property and output taxes of a typical size.
  return {.name = std::move(name),
          .inputs = std::move(inputs),
          .federalInputTax = 0.005,
          .stateInputTax = 0.01,
          .laborShare = laborShare,
          .replacementShare = replacementShare,
          .federalLaborTax = 0.075,
          .stateLaborTax = 0.01,
          .federalCapitalTax = 0.12,
          .stateCapitalTax = 0.025,
          .propertyTax = 0.06,
          .outputTax = 0.01,
          .importShare = importShare,
          .importDuty = importDuty,
          .exports = exports};
}

HouseholdDesign Household(std::string name, double laborShare, double capitalShare,
                        double consumptionRate, std::vector<double> budgetShares,
                        double savingShare, double federalTax, double stateTax,
                        double stateTransfer) {
  HouseholdDesign hh;
  hh.name = std::move(name);
  hh.laborShare = laborShare;
  hh.capitalShare = capitalShare;
  hh.consumptionRate = consumptionRate;
  hh.budgetShares = std::move(budgetShares);
  hh.savingShare = savingShare;
  hh.federalIncomeTax = federalTax;
  hh.stateIncomeTax = stateTax;
  hh.stateTransfer = stateTransfer;
  return hh;
}

EconomyDesign SmallEconomy() {
  EconomyDesign e;
  e.industries = {
      Industry("Agriculture and mining", {0.10, 0.15, 0.08, 0.04}, 0.35, 0.25, 0.20, 0.03, 30),
      Industry("Manufacturing", {0.12, 0.25, 0.12, 0.05}, 0.55, 0.30, 0.25, 0.04, 80),
      Industry("Services", {0.02, 0.08, 0.20, 0.03}, 0.65, 0.20, 0.05, 0.0, 40),
      Industry("Wholesale and retail trade", {0.01, 0.04, 0.15, 0.05}, 0.70, 0.20, 0.0, 0.0, 5),
  };
  // Trade is the fourth industry, numbered from 1; each composition below has one weight per
  // industry in that order and adds up to 1.
  e.tradeIndustry = 4;
  e.consumerGoods = {
      Composite("Food and goods", {0.25, 0.50, 0.0, 0.25}, 0.01, 0.05),
      Composite("Housing and services", {0.0, 0.05, 0.90, 0.05}, 0.0, 0.02),
  };
  e.replacement = Composite("Capital goods", {0.0, 0.60, 0.30, 0.10}, 0.0, 0.01);
  e.fixedInvestment = Composite("Fixed investment", {0.0, 0.50, 0.40, 0.10}, 0.0, 0.01);
  e.inventoryChange = Composite("Inventory change", {0.30, 0.70, 0.0, 0.0}, 0.0, 0.0);
  e.publicGoods = {
      Composite("Defense", {0.0, 0.40, 0.60, 0.0}, 0.0, 0.0),
      Composite("Non-Defense", {0.0, 0.20, 0.80, 0.0}, 0.0, 0.0),
      Composite("Education", {0.0, 0.05, 0.95, 0.0}, 0.0, 0.0),
      Composite("Other", {0.0, 0.20, 0.80, 0.0}, 0.0, 0.0),
  };
  e.fixedInvestmentValue = 180;
  e.inventoryChangeValue = 10;
  e.publicGoodValues = {60, 40, 90, 70};
  e.households = {
      Household("Lower half", 0.35, 0.15, 0.97, {0.45, 0.55}, 0.2, 0.08, 0.03, 0.12),
      Household("Upper half", 0.65, 0.85, 0.85, {0.35, 0.65}, 0.8, 0.20, 0.05, 0.02),
  };
  // Across the two households the labor, capital and saving shares each add up to 1 (0.35 + 0.65,
  // 0.15 + 0.85, 0.2 + 0.8).
  e.households[0].hoursRatio = 1.45;
  e.households[1].hoursRatio = 1.4;
  return e;
}

EconomyDesign WorldEconomy() {
  EconomyDesign e = SmallEconomy();
  // Each existing industry gets a zero input of the new fifth commodity so every input vector has
  // five entries; the world industry buys nothing.
  for (auto& ind : e.industries) ind.inputs.push_back(0);
  IndustryDesign world;
  world.name = "Rest of world";
  world.inputs.assign(5, 0);
  world.laborShare = 0;  // factor income from abroad is capital income
  world.replacementShare = 0;
  world.exports = 30;
  world.restOfWorldImports = 12;
  e.industries.push_back(world);
  e.restOfWorldIndustry = 5;
  for (auto* good : {&e.replacement, &e.fixedInvestment, &e.inventoryChange})
    good->composition.push_back(0);
  // Every composite takes a zero share of the world industry so its length matches the five
  // industries.
  for (auto& good : e.consumerGoods) good.composition.push_back(0);
  for (auto& good : e.publicGoods) good.composition.push_back(0);
  return e;
}


// The callers here always add a positive amount first (0.5 to the own industry, 0.15 to trade, at
// least 0.5 per budget entry), so the total is never zero.
std::vector<double> Normalized(std::vector<double> v) {
  double total = 0;
  for (double x : v) total += x;
  for (double& x : v) x /= total;
  return v;
}

/// A composite of a few industries, with the trade sector's margin on goods.
std::vector<double> RandomComposition(Draw& draw, int n, int trade, int parts) {
  std::vector<double> c(n, 0);
  // Index(n - 1) picks 0 to n - 2, so the random parts never land on the last industry, the trade
  // sector in GeneratedEconomy. With three parts of 0.5 each, trade's share is 0.15 / 1.65, about
  // 0.09.
  for (int p = 0; p < parts; ++p) c[draw.Index(n - 1)] += draw.Uniform(0.2, 1.0);
  c[trade] += 0.15;
  return Normalized(c);
}

/// Classes ordered by income: labor and especially capital income rise, so do tax rates.
void AddGeneratedHouseholds(EconomyDesign& e, int households, int goods, Draw& draw) {
  // The weights make each share add up to 1 over the classes. With two classes: labor 1/3 and 2/3,
  // capital 1 / (1 + 2^2.5) = 0.15 and 0.85, saving 1/5 and 4/5.
  double laborWeights = 0, capitalWeights = 0, savingWeights = 0;
  for (int h = 1; h <= households; ++h) {
    laborWeights += h;
    capitalWeights += std::pow(h, 2.5);
    savingWeights += std::pow(h, 2.0);
  }
  for (int h = 1; h <= households; ++h) {
    std::vector<double> budget(goods);
    for (double& b : budget) b = draw.Uniform(0.5, 1.5);
    // Rates move with the class's rank from the bottom (0) to the top (1) of the distribution.
    const double rank = static_cast<double>(h) / households;
    // At the top class the consumption rate is 0.74, the Federal income tax rate 0.23 and the
    // State transfer 0.02, all linear in rank.
    HouseholdDesign hh = Household("Households " + std::to_string(h), h / laborWeights,
                                 std::pow(h, 2.5) / capitalWeights, 0.98 - 0.24 * rank,
                                 Normalized(budget), std::pow(h, 2.0) / savingWeights,
                                 0.03 + 0.2 * rank, 0.02 + 0.04 * rank, 0.16 - 0.14 * rank);
    // The hours ratio is 1.5 for the top class and rises by 0.2 / households for each class below
    // it.
    hh.hoursRatio = 1.5 + 0.2 * (households - h) / households;
    e.households.push_back(std::move(hh));
  }
}

}  // namespace

EconomyDesign GeneratedEconomy(int n, int goods, int households, std::uint64_t seed) {
  const int trade = n - 1;  // 0-based index of the trade sector
  Draw draw(seed);
  EconomyDesign e;
  for (int j = 0; j < n; ++j) {
    std::vector<double> inputs(n, 0);
    // Intermediate inputs take 25 to 50 per cent of output. They are spread over twelve random
    // suppliers plus a 0.5 weight on the industry itself.
    const double total = draw.Uniform(0.25, 0.5);
    std::vector<double> weights(n, 0);
    for (int p = 0; p < 12; ++p) weights[draw.Index(n)] += draw.Uniform(0.1, 1.0);
    weights[j] += 0.5;
    weights = Normalized(weights);
    for (int i = 0; i < n; ++i) inputs[i] = total * weights[i];
    // The trade sector never trades. The && skips this draw for it, and the two trade draws below
    // happen only for traded industries, so draws per industry vary.
    const bool traded = j != trade && draw.Uniform(0, 1) < 0.7;
    const double laborShare = draw.Uniform(0.35, 0.75), replacementShare = draw.Uniform(0.15, 0.35);
    const double importShare = traded ? draw.Uniform(0.02, 0.3) : 0.0;
    const double importDuty = traded ? draw.Uniform(0.0, 0.05) : 0.0;
    // Exports follow imports (an industry's domestic use is of a similar size everywhere),
    // so trade is near balance and households save whatever the draw.
    const double exports = traded ? importShare * draw.Uniform(40, 60) : draw.Uniform(0.0, 1.0);
    // An import share of 0.1 gives exports of 4 to 6; an untraded industry exports less than 1.
    IndustryDesign ind = Industry("Industry " + std::to_string(j + 1), inputs, laborShare, replacementShare,
                                importShare, importDuty, exports);
    e.industries.push_back(std::move(ind));
  }
  e.industries[trade].name = "Wholesale and retail trade";
  e.tradeIndustry = trade + 1;
  for (int k = 0; k < goods; ++k)
    e.consumerGoods.push_back(Composite("Consumer good " + std::to_string(k + 1),
                                        RandomComposition(draw, n, trade, 3), 0.005,
                                        draw.Uniform(0.0, 0.06)));
  e.replacement = Composite("Capital goods", RandomComposition(draw, n, trade, 8), 0.0, 0.01);
  e.fixedInvestment = Composite("Fixed investment", RandomComposition(draw, n, trade, 8), 0.0, 0.01);
  e.inventoryChange = Composite("Inventory change", RandomComposition(draw, n, trade, 6), 0.0, 0.0);
  const char* publicNames[] = {"Defense", "Non-Defense", "Education", "Other"};
  for (int k = 0; k < 4; ++k)
    e.publicGoods[k] = Composite(publicNames[k], RandomComposition(draw, n, trade, 10), 0.0, 0.0);
  // Final demands grow with the number of industries, whose outputs are of a similar size.
  const double scale = n / 126.0;
  // With 126 industries the scale is 1 and these values stand as written; 63 industries halve
  // them.
  e.fixedInvestmentValue = 700 * scale;
  e.inventoryChangeValue = 25 * scale;
  e.publicGoodValues = {230 * scale, 150 * scale, 330 * scale, 260 * scale};
  // Households are drawn last, so a seed's industries and composites do not depend on the number
  // of households.
  AddGeneratedHouseholds(e, households, goods, draw);
  return e;
}

EconomyDesign ExampleEconomy(ExampleShape shape) {
  switch (shape) {
    case ExampleShape::Small: return SmallEconomy();
    case ExampleShape::World: return WorldEconomy();
    case ExampleShape::Large: return GeneratedEconomy(126, 60, 20, 2026);
  }
  // Reached only for a value outside the three enumerators.
  return SmallEconomy();
}

std::optional<ExampleShape> ParseExampleShape(std::string_view name) {
  if (name == "small") return ExampleShape::Small;
  if (name == "world") return ExampleShape::World;
  if (name == "large") return ExampleShape::Large;
  return std::nullopt;
}

}  // namespace parvane
