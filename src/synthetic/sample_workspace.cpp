/*
 * Describes a fixed sample economy: fourteen domestic sectors plus the rest of the world, ten
 * income deciles and twelve consumption categories, with a make table of secondary products. It
 * writes this as a complete workspace. The Good enumerators index every table here from 0, while
 * the files number the same items from 1. WriteSampleWorkspace points the session's folders at the
 * data folder, then writes the exemption files, then the benchmark files with their tax margins,
 * and last the schemes and names that reduce the sample to eleven industries, eight categories and
 * five quintiles.
 */
#include "synthetic/sample_workspace.h"

#include <array>

#include "synthetic/benchmark_generator.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

// Commodities (and industries) in the order of the files.
enum Good : int {
  // Each value is an index from 0 to 14 into kGoodNames, the kIndustries rows and every
  // composition vector; kGoodCount is 15.
  kAgriculture, kMining, kUtilities, kConstruction, kFood, kNondurables, kDurables, kTrade,
  kTransport, kInformation, kFinance, kRealEstate, kBusinessServices, kPersonalServices, kWorld,
  kGoodCount
};

constexpr std::array<const char*, kGoodCount> kGoodNames{
    "Agriculture, forestry and fishing", "Mining, oil and gas extraction", "Utilities", "Construction",
    "Food, beverage and tobacco products", "Other nondurable manufacturing", "Durable manufacturing",
    "Wholesale and retail trade", "Transportation and warehousing", "Information and communications",
    "Finance and insurance", "Real estate and rental", "Professional and business services",
    "Health, education and personal services", "Rest of the world"};

using Row = std::array<double, kGoodCount>;

/// A composition from (good, weight) pairs; the weights add up to 1.
std::vector<double> Mix(std::initializer_list<std::pair<Good, double>> parts) {
  // Repeated goods add their weights. Nothing is normalized here, so each caller's list must
  // itself add up to 1 (food at home: 0.15 + 0.60 + 0.25).
  std::vector<double> v(kGoodCount, 0.0);
  for (const auto& [good, weight] : parts) v[good] += weight;
  return v;
}

CompositeDesign Composite(const char* name, std::initializer_list<std::pair<Good, double>> parts,
                        double federalTax = 0, double stateTax = 0) {
  return {name, Mix(parts), federalTax, stateTax};
}

// One row of kIndustries; exports is an amount, while the other fields are shares or rates.
struct IndustryLine {
  Row inputs;           ///< per unit of output, by commodity
  double laborShare, replacementShare, importShare, importDuty, exports, exportTax;
  double propertyTax, outputTax;
};

// Input coefficients by commodity (columns of the use table in the commodity's own
// technology), factor shares, trade and the taxes that differ between sectors.
constexpr std::array<IndustryLine, kGoodCount - 1> kIndustries{{
    {{.12, .01, .02, .01, .05, .08, .03, .05, .03, .00, .02, .03, .02, .01, 0}, .35, .30, .10, .040, 25, .01, .06, .01},
    {{.00, .10, .03, .02, .00, .04, .06, .02, .03, .01, .03, .04, .05, .01, 0}, .30, .35, .30, .010, 40, .02, .06, .05},
    {{.00, .20, .05, .03, .00, .03, .03, .01, .04, .01, .02, .01, .04, .01, 0}, .30, .35, .02, .000, 2, 0, .06, .03},
    {{.01, .02, .01, .01, .00, .08, .20, .06, .02, .01, .01, .01, .06, .01, 0}, .70, .20, .00, .000, 0, 0, .06, .01},
    {{.25, .00, .02, .00, .12, .06, .02, .05, .03, .01, .01, .01, .04, .01, 0}, .55, .25, .12, .050, 20, 0, .06, .01},
    {{.02, .12, .03, .00, .02, .18, .03, .04, .03, .01, .01, .01, .05, .01, 0}, .50, .28, .25, .030, 45, 0, .06, .01},
    {{.00, .02, .02, .00, .00, .06, .30, .05, .02, .02, .01, .01, .06, .01, 0}, .62, .28, .35, .025, 80, 0, .06, .01},
    {{.00, .00, .02, .01, .00, .02, .02, .04, .04, .03, .03, .06, .08, .02, 0}, .65, .20, .00, .000, 5, 0, .06, .01},
    {{.00, .00, .01, .01, .00, .12, .04, .03, .10, .02, .03, .03, .05, .01, 0}, .60, .30, .08, .000, 20, 0, .06, .01},
    {{.00, .00, .01, .01, .00, .02, .04, .01, .01, .18, .02, .04, .08, .02, 0}, .45, .30, .05, .000, 10, 0, .06, .01},
    {{.00, .00, .01, .01, .00, .01, .01, .01, .01, .05, .20, .03, .08, .01, 0}, .50, .15, .05, .000, 20, 0, .06, .01},
    {{.00, .00, .02, .06, .00, .01, .01, .01, .00, .01, .06, .08, .03, .01, 0}, .10, .25, .00, .000, 0, 0, .15, .01},
    {{.00, .00, .01, .00, .00, .01, .02, .01, .02, .06, .03, .05, .12, .02, 0}, .80, .20, .08, .000, 30, 0, .06, .01},
    {{.00, .00, .02, .01, .03, .06, .02, .03, .01, .02, .03, .05, .06, .04, 0}, .85, .20, .01, .000, 4, 0, .06, .01},
}};

// k must be below kWorld because kIndustries has no row for the rest of the world; the inputs keep
// the table's zero world column. Payroll, unemployment and corporate rates are the same for every
// industry. Property and output taxes come from the row, so real estate's property tax is 0.15.
IndustryDesign Industry(int k) {
  const IndustryLine& line = kIndustries[static_cast<std::size_t>(k)];
  return {.name = kGoodNames[static_cast<std::size_t>(k)],
          .inputs = {line.inputs.begin(), line.inputs.end()},
          .laborShare = line.laborShare,
          .replacementShare = line.replacementShare,
          .federalLaborTax = 0.0765,  // payroll taxes
          .stateLaborTax = 0.01,      // unemployment insurance
          .federalCapitalTax = 0.13,  // corporate profits
          .stateCapitalTax = 0.025,
          .propertyTax = line.propertyTax,
          .outputTax = line.outputTax,  // excises, severance and licence taxes
          .importShare = line.importShare,
          .importDuty = line.importDuty,
          .exports = line.exports,
          .exportTax = line.exportTax};
}

// The world industry buys no inputs and pays no labor; it exports 45 and has 30 of rest-of-world
// imports.
IndustryDesign RestOfWorld() {
  IndustryDesign world;
  world.name = kGoodNames[kWorld];
  world.inputs.assign(kGoodCount, 0.0);
  world.laborShare = 0;  // factor income from abroad is capital income
  world.replacementShare = 0;
  world.exports = 45;
  world.restOfWorldImports = 30;
  return world;
}

void AddConsumerGoods(EconomyDesign& e) {
  // The twelve categories follow the order of the budget arrays and of the twelve PCECAT.XAT
  // entries. Each takes an optional Federal and then State tax rate, and each list of weights adds
  // up to 1.
  e.consumerGoods = {
      Composite("Food at home", {{kAgriculture, .15}, {kFood, .60}, {kTrade, .25}}),
      Composite("Food away from home", {{kFood, .25}, {kPersonalServices, .65}, {kTrade, .10}}, 0, .06),
      Composite("Alcohol and tobacco", {{kAgriculture, .10}, {kFood, .60}, {kTrade, .30}}, .08, .10),
      Composite("Clothing and footwear", {{kNondurables, .60}, {kTrade, .40}}, 0, .05),
      Composite("Housing", {{kRealEstate, .95}, {kConstruction, .05}}),
      Composite("Household utilities", {{kUtilities, .90}, {kMining, .10}}, 0, .02),
      Composite("Furnishings and equipment", {{kDurables, .65}, {kNondurables, .10}, {kTrade, .25}}, 0, .05),
      Composite("Health care", {{kPersonalServices, .85}, {kNondurables, .10}, {kTrade, .05}}),
      Composite("Transportation", {{kDurables, .35}, {kNondurables, .20}, {kTransport, .25}, {kTrade, .20}}, .02, .05),
      Composite("Communication", {{kInformation, .90}, {kDurables, .10}}, .03, .03),
      Composite("Recreation and education",
                {{kPersonalServices, .50}, {kInformation, .20}, {kDurables, .15}, {kTrade, .15}}, 0, .04),
      Composite("Financial services and insurance", {{kFinance, 1.0}}),
  };
}

void AddInvestmentAndGovernment(EconomyDesign& e) {
  e.replacement = Composite("Capital goods", {{kConstruction, .50}, {kDurables, .40}, {kBusinessServices, .05}, {kTrade, .05}}, 0, .01);
  e.fixedInvestment = Composite("Fixed investment", {{kConstruction, .50}, {kDurables, .35}, {kBusinessServices, .10}, {kTrade, .05}}, 0, .01);
  e.inventoryChange = Composite("Inventory change", {{kAgriculture, .20}, {kFood, .20}, {kNondurables, .30}, {kDurables, .30}});
  // The four public goods are valued below in this order: 90, 60, 110 and 140. Each composition
  // adds up to 1 (defense: .35 + .25 + .05 + .05 + .05 + .10 + .15).
  e.publicGoods = {
      Composite("Defense", {{kDurables, .35}, {kBusinessServices, .25}, {kConstruction, .05}, {kTransport, .05},
                            {kInformation, .05}, {kNondurables, .10}, {kPersonalServices, .15}}),
      Composite("Non-Defense", {{kBusinessServices, .35}, {kConstruction, .15}, {kInformation, .10}, {kDurables, .10},
                                {kPersonalServices, .20}, {kTransport, .05}, {kFinance, .05}}),
      Composite("Education", {{kPersonalServices, .70}, {kConstruction, .10}, {kBusinessServices, .10},
                              {kInformation, .05}, {kNondurables, .05}}),
      Composite("Other State and Local", {{kConstruction, .30}, {kPersonalServices, .30}, {kBusinessServices, .15},
                                          {kTransport, .10}, {kUtilities, .05}, {kNondurables, .10}}, 0, .01),
  };
  e.fixedInvestmentValue = 360;
  e.inventoryChangeValue = 12;
  e.publicGoodValues = {90, 60, 110, 140};
}

// Budget shares of the twelve consumption categories at the bottom and the top of the
// income distribution; the deciles between lie on the line joining them.
constexpr std::array<double, 12> kBottomBudget{.16, .05, .02, .04, .30, .07, .03, .12, .10, .04, .04, .03};
// Both rows add up to 1, so every decile interpolated between them does too, apart from rounding.
constexpr std::array<double, 12> kTopBudget{.07, .07, .015, .04, .22, .03, .05, .12, .14, .025, .09, .12};

struct DecileLine {
  double labor, capital, saving, consumptionRate, hoursRatio, federalTax, stateTax, transfer;
};

// The labor, capital and saving columns each add up to 1 over the ten deciles; the top decile
// holds 0.53 of capital income and 0.47 of saving.
constexpr std::array<DecileLine, 10> kDeciles{{
    {.010, .005, .005, .99, 1.80, .01, .010, .45},
    {.030, .010, .010, .98, 1.75, .02, .015, .25},
    {.050, .015, .020, .97, 1.70, .04, .020, .15},
    {.070, .025, .030, .95, 1.65, .06, .025, .10},
    {.085, .035, .045, .94, 1.60, .08, .030, .06},
    {.100, .050, .060, .93, 1.55, .10, .035, .04},
    {.115, .070, .080, .92, 1.50, .12, .040, .03},
    {.135, .100, .110, .90, 1.48, .14, .045, .02},
    {.165, .160, .170, .87, 1.45, .17, .050, .01},
    {.240, .530, .470, .78, 1.40, .24, .055, .005},
}};

constexpr std::array<const char*, 10> kDecileNames{
    "First decile", "Second decile", "Third decile", "Fourth decile", "Fifth decile",
    "Sixth decile", "Seventh decile", "Eighth decile", "Ninth decile", "Tenth decile"};

void AddHouseholds(EconomyDesign& e) {
  for (std::size_t h = 0; h < kDeciles.size(); ++h) {
    const DecileLine& d = kDeciles[h];
    // rank runs from 0 for the first decile to 1 for the tenth. For the fifth decile (rank 4/9),
    // food at home gets 0.16 + 4/9 × (0.07 − 0.16) = 0.12.
    const double rank = static_cast<double>(h) / (kDeciles.size() - 1);
    HouseholdDesign hh;
    hh.name = kDecileNames[h];
    hh.laborShare = d.labor;
    hh.capitalShare = d.capital;
    hh.savingShare = d.saving;
    hh.consumptionRate = d.consumptionRate;
    hh.hoursRatio = d.hoursRatio;
    hh.federalIncomeTax = d.federalTax;
    hh.stateIncomeTax = d.stateTax;
    hh.stateTransfer = d.transfer;
    double total = 0;
    for (std::size_t k = 0; k < kBottomBudget.size(); ++k) {
      hh.budgetShares.push_back(kBottomBudget[k] + rank * (kTopBudget[k] - kBottomBudget[k]));
      total += hh.budgetShares.back();
    }
    // Dividing by the total removes the rounding drift of the interpolation.
    for (double& share : hh.budgetShares) share /= total;
    e.households.push_back(std::move(hh));
  }
}

}  // namespace

EconomyDesign SampleEconomy() {
  EconomyDesign e;
  // Industries 0 to 13 come from the table and the rest of the world is appended as the fifteenth,
  // so the 1-based numbers below are the enum values plus 1.
  for (int k = 0; k < kWorld; ++k) e.industries.push_back(Industry(k));
  e.industries.push_back(RestOfWorld());
  e.tradeIndustry = kTrade + 1;
  e.restOfWorldIndustry = kWorld + 1;
  AddConsumerGoods(e);
  AddInvestmentAndGovernment(e);
  AddHouseholds(e);
  return e;
}

MakeStructure SampleMake() {
  // Market shares of the commodities an industry makes besides its own (primary) one.
  struct Secondary {
    Good industry, commodity;
    double share;
  };
  constexpr std::array<Secondary, 13> kSecondary{{
      {kFood, kAgriculture, .05},       {kNondurables, kMining, .03},     {kMining, kUtilities, .10},
      {kRealEstate, kConstruction, .04}, {kAgriculture, kFood, .07},       {kDurables, kNondurables, .05},
      {kFood, kNondurables, .03},        {kNondurables, kDurables, .06},   {kBusinessServices, kTransport, .04},
      {kBusinessServices, kInformation, .10}, {kRealEstate, kFinance, .05}, {kFinance, kRealEstate, .07},
      {kInformation, kBusinessServices, .07},
  }};
  std::array<double, kGoodCount> primary;
  primary.fill(1.0);
  // A commodity's primary share is 1 minus what other industries make of it. Nondurables lose 0.05
  // to durables and 0.03 to food, which leaves 0.92.
  for (const Secondary& s : kSecondary) primary[s.commodity] -= s.share;
  MakeStructure make;
  make.commodities = kGoodCount;
  make.output.resize(kGoodCount);
  for (int i = 0; i < kGoodCount; ++i) {
    make.industryNames.push_back(kGoodNames[static_cast<std::size_t>(i)]);
    // Each industry lists its own commodity, i + 1, first. The secondaries follow in table order,
    // not sorted by commodity, and each commodity's shares still add up to 1.
    make.output[static_cast<std::size_t>(i)].push_back({i + 1, primary[static_cast<std::size_t>(i)]});
  }
  for (const Secondary& s : kSecondary)
    make.output[static_cast<std::size_t>(s.industry)].push_back({s.commodity + 1, s.share});
  return make;
}

namespace {

IntVector Entries(std::initializer_list<int> values) {
  // Fills a 1-based IntVector from the list, narrowing each value to 16 bits.
  IntVector v(static_cast<int>(values.size()));
  int k = 1;
  for (int x : values) v(k++) = static_cast<std::int16_t>(x);
  return v;
}

bool WriteNames(Session& s, std::string_view title, const char* file, const std::vector<std::string>& names) {
  // Copies the names into a 1-based NameList and writes them under the title.
  NameList list(static_cast<int>(names.size()));
  for (std::size_t k = 0; k < names.size(); ++k) list(static_cast<int>(k) + 1) = names[k];
  return WriteNamesFile(s, title, file, static_cast<int>(names.size()), list);
}

/// State/Local sales taxes exempt food at home, housing, health care and financial services,
/// and the purchases of education; the Federal excises reach consumers only.
bool WriteExemptions(Session& s) {
  // PCECAT.XAT has one entry per consumption category in AddConsumerGoods order, with zeros on
  // food at home, housing, health care and financial services.
  return WriteSchemeFile(s, "PCECAT.XAT", 12, Entries({0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0})) &&
         WriteSchemeFile(s, "FINALCAT.TAX", 9, Entries({0, 0, 0, 0, 0, 0, 0, 0, 0})) &&
         WriteSchemeFile(s, "FINALCAT.XAT", 9, Entries({0, 1, 0, 0, 0, 1, 1, 0, 1}));
}

/// Mining with utilities, food with other nondurables, information with business services,
/// finance with real estate; deciles into quintiles; twelve consumption categories into eight.
bool WriteSchemesAndNames(Session& s, std::string_view title) {
  // Each entry maps an item to the first of its group. In INDUSTRY.AGG utilities join mining
  // (3→2), nondurables join food (6→5), real estate joins finance (12→11) and business services
  // join information (13→10), leaving eleven industries named in head order. In PCE.AGG food away
  // and alcohol join food at home, utilities join housing, communication joins transportation, and
  // three trailing rows stay alone. HH.AGG pairs the deciles into quintiles.
  return WriteSchemeFile(s, "INDUSTRY.AGG", 15, Entries({1, 2, 2, 4, 5, 5, 7, 8, 9, 10, 11, 11, 10, 14, 15})) &&
         WriteSchemeFile(s, "PCE.AGG", 15, Entries({1, 1, 1, 4, 5, 5, 7, 8, 9, 9, 11, 12, 13, 14, 15})) &&
         WriteSchemeFile(s, "HH.AGG", 10, Entries({1, 1, 3, 3, 5, 5, 7, 7, 9, 9})) &&
         WriteNames(s, title, kSampleNamesFiles[0],
                    {"Agriculture, forestry and fishing", "Mining and utilities", "Construction",
                     "Nondurable manufacturing", "Durable manufacturing", "Wholesale and retail trade",
                     "Transportation and warehousing", "Information and business services",
                     "Finance, insurance and real estate", "Health, education and personal services",
                     "Rest of the world"}) &&
         WriteNames(s, title, kSampleNamesFiles[1],
                    {"Food, alcohol and tobacco", "Clothing and footwear", "Housing and utilities",
                     "Furnishings and equipment", "Health care", "Transportation and communication",
                     "Recreation and education", "Financial services and insurance"}) &&
         WriteNames(s, title, kSampleNamesFiles[2],
                    {"First quintile", "Second quintile", "Third quintile", "Fourth quintile", "Fifth quintile"});
}

}  // namespace

bool WriteSampleWorkspace(Session& session, std::string_view title, const std::string& dataFolder) {
  // Both folders point at dataFolder before anything is written, because the writers below are
  // given only the session. The && chain stops at the first failing write, which has already shown
  // its message.
  session.workspace.DataFolder = session.workspace.ScratchFolder = dataFolder;
  return WriteExemptions(session) &&
         WriteBenchmarkWorkspace(session, title, SampleEconomy(), SampleMake(), dataFolder) &&
         WriteSchemesAndNames(session, title);
}

}  // namespace parvane
