/*
 * Builds a balanced benchmark for the model store from an economy design, with every basic price
 * at 1. Builder::Run checks that the design's tables have matching lengths and derives per-unit
 * labor, capital and replacement costs for each industry. It then alternates household incomes
 * with a Leontief solve for gross outputs until the outputs settle, and derives trade, foreign
 * saving and household saving. Only after all these checks pass is the store reset and allocated,
 * then filled with names, composites, industry accounts, tax rates and household and government
 * data. Any failure shows a warning under the caller's title and returns false.
 */
#include "synthetic/benchmark_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/texts.h"
#include "engine/kernels.h"

namespace parvane {

namespace {

using government::kFederal;
using government::kStateLocal;

// Shared by both failure paths of SolveOutputs.
constexpr char kNoGrossOutputs[] = "The economy's input-output table cannot be solved for gross outputs.";

double PurchaserPrice(const CompositeDesign& good) {
  double price = 0;
  for (double share : good.composition) price += share * (1 + good.federalTax + good.stateTax);
  return price;
}

/// Per unit of gross output, what an industry's column pays for (all prices 1).
struct UnitCosts {
  double labor = 0;        ///< net labor income
  double capital = 0;      ///< capital (quantity: net capital income over the saving-good price)
  double replacement = 0;  ///< replacement quantity of the industry's capital good
};

/// The benchmark flows that the builder solves for.
struct Flows {
  // Per-good and per-industry vectors have n_ entries; per-household vectors have h_ entries.
  std::vector<double> output, intermediateUse, consumption, replacement, investment, imports;
  std::array<std::vector<double>, 4> publicUse;
  std::vector<double> householdLabor, householdCapital, grossIncome, goodsSpending;
  std::vector<double> federalIncomeTax, stateIncomeTax, stateTransfer, saving;
  std::vector<std::vector<double>> goodsValue;  ///< [h][k] at purchaser prices
  double foreignSaving = 0;                     ///< value
};

class Builder {
 public:
  // The design is held by reference, so it must outlive the builder; BuildBenchmark's temporary
  // builder guarantees this.
  Builder(Session& session, std::string_view title, const EconomyDesign& economy)
      : s_(session), title_(title), e_(economy), n_(static_cast<int>(economy.industries.size())),
        c_(static_cast<int>(economy.consumerGoods.size())),
        h_(static_cast<int>(economy.households.size())) {}

  // The order matters: unit costs set savingGoodPrice_, which the flows need; the store is reset
  // only after the flows are known; and the fill steps read flows_, unit_ and earlier-filled store
  // entries.
  bool Run() {
    if (!CheckShapes() || !ComputeUnitCosts() || !SolveFlows()) return false;
    if (!AllocateStore()) return false;
    FillNamesAndGoods();
    FillIndustryAccounts();
    FillTaxRates();
    FillHouseholdsAndGovernments();
    return true;
  }

 private:
  // Always returns false, so callers can write `return Fail(...)`.
  bool Fail(const std::string& text) {
    s_.ui.Show(text, title_, MessageIcon::Warning);
    return false;
  }

  // restOfWorldIndustry is 1-based, so a value of 0 matches no industry.
  bool IsRestOfWorld(int i) const { return i + 1 == e_.restOfWorldIndustry; }
  // The rest-of-world industry's imports are the fixed restOfWorldImports, not a share of its use.
  double ImportShare(int i) const { return IsRestOfWorld(i) ? 0 : e_.industries[i].importShare; }

  bool CheckShapes() {
    if (n_ < 1 || c_ < 1 || h_ < 1) return Fail("The economy needs industries, consumer goods and households.");
    if (c_ > n_) return Fail("There are more consumer goods than industries.");
    const auto fits = [this](const CompositeDesign& g) { return static_cast<int>(g.composition.size()) == n_; };
    bool ok = fits(e_.replacement) && fits(e_.fixedInvestment) && fits(e_.inventoryChange);
    for (const auto& g : e_.consumerGoods) ok = ok && fits(g);
    for (const auto& g : e_.publicGoods) ok = ok && fits(g);
    for (const auto& ind : e_.industries) ok = ok && static_cast<int>(ind.inputs.size()) == n_;
    for (const auto& hh : e_.households) ok = ok && static_cast<int>(hh.budgetShares.size()) == c_;
    // `ok || Fail(...)` shows the message only when some table has the wrong length.
    return ok || Fail("The economy's tables do not have one entry per industry or good.");
  }

  bool ComputeUnitCosts() {
    savingGoodPrice_ = PurchaserPrice(e_.fixedInvestment);
    const double replacementPrice = PurchaserPrice(e_.replacement);
    unit_.resize(n_);
    for (int i = 0; i < n_; ++i) {
      const IndustryDesign& ind = e_.industries[i];
      double inputCost = 0;
      for (double a : ind.inputs) inputCost += a * (1 + ind.federalInputTax + ind.stateInputTax);
      // Value added per unit of output is what remains after the output tax and the taxed inputs.
      // For example, output tax 0.02 and inputs of 0.5 taxed at 0.04 in total give 1 - 0.02 - 0.52
      // = 0.46.
      const double valueAdded = 1 - ind.outputTax - inputCost;
      if (valueAdded <= 0) return Fail(ind.name + " has no value added left after its inputs.");
      // Continuing that example, laborShare 0.6 leaves 0.184 gross capital income, and
      // replacementShare 0.25 of that, 0.046, buys replacement goods.
      const double grossCapital = (1 - ind.laborShare) * valueAdded;
      const double replacementValue = ind.replacementShare * grossCapital;
      unit_[i].labor = ind.laborShare * valueAdded / (1 + ind.federalLaborTax + ind.stateLaborTax);
      // Capital is the net capital income taken off its taxes, then turned into a quantity at the
      // saving-good price.
      unit_[i].capital = (grossCapital - replacementValue) /
                         (1 + ind.federalCapitalTax + ind.stateCapitalTax + ind.propertyTax) /
                         savingGoodPrice_;
      // Quantity of replacement goods: their value divided by the replacement composite's
      // purchaser price.
      unit_[i].replacement = replacementValue / replacementPrice;
      if (unit_[i].capital <= 0 && unit_[i].replacement > 0)
        return Fail(ind.name + " replaces capital it does not have.");
    }
    return true;
  }

  /// Basic-value flows of good i into final uses other than consumption and replacement.
  double OtherFinalUse(int i) const {
    // Each final use's value divided by its composite's purchaser price gives a quantity; the
    // composition share of good i turns that into a basic-value flow of the good.
    double use = e_.fixedInvestment.composition[i] * e_.fixedInvestmentValue / savingGoodPrice_ +
                 e_.inventoryChange.composition[i] * e_.inventoryChangeValue /
                     PurchaserPrice(e_.inventoryChange);
    for (int k = 0; k < 4; ++k)
      use += e_.publicGoods[k].composition[i] * e_.publicGoodValues[k] / PurchaserPrice(e_.publicGoods[k]);
    return use;
  }

  /// Household incomes and goods spending for the current outputs.
  void UpdateHouseholds(Flows& f) const {
    double totalLabor = 0, totalCapital = 0;
    for (int i = 0; i < n_; ++i) {
      totalLabor += unit_[i].labor * f.output[i];
      totalCapital += unit_[i].capital * f.output[i];
    }
    // Inventories, agent 0, own inventoryChangeValue / savingGoodPrice_ units of capital;
    // households divide the rest by capitalShare.
    const double householdCapital = totalCapital - InventoryCapital();
    for (int h = 0; h < h_; ++h) {
      const HouseholdDesign& hh = e_.households[h];
      f.householdLabor[h] = hh.laborShare * totalLabor;
      f.householdCapital[h] = hh.capitalShare * householdCapital;
      // Capital income is valued at the saving-good price, because the rate of return is 1.
      f.grossIncome[h] = f.householdLabor[h] + f.householdCapital[h] * savingGoodPrice_;
      f.federalIncomeTax[h] = hh.federalIncomeTax * f.grossIncome[h];
      f.stateIncomeTax[h] = hh.stateIncomeTax * f.grossIncome[h];
      f.stateTransfer[h] = hh.stateTransfer * f.grossIncome[h];
      // Spending is consumptionRate times disposable income, which is gross income less both
      // income taxes plus the state transfer.
      f.goodsSpending[h] = hh.consumptionRate * (f.grossIncome[h] - f.federalIncomeTax[h] -
                                                 f.stateIncomeTax[h] + f.stateTransfer[h]);
      for (int k = 0; k < c_; ++k) f.goodsValue[h][k] = hh.budgetShares[k] * f.goodsSpending[h];
    }
    for (int i = 0; i < n_; ++i) {
      f.consumption[i] = 0;
      for (int k = 0; k < c_; ++k) {
        double value = 0;
        for (int h = 0; h < h_; ++h) value += f.goodsValue[h][k];
        // Consumer goods are turned into basic-value flows of each industry's good in the same way
        // as OtherFinalUse.
        f.consumption[i] += e_.consumerGoods[k].composition[i] * value / PurchaserPrice(e_.consumerGoods[k]);
      }
    }
  }

  double InventoryCapital() const { return e_.inventoryChangeValue / savingGoodPrice_; }

  /// Gross outputs that clear every goods market, given consumption: domestic output meets
  /// the domestic share of intermediate, replacement and final use, plus exports.
  bool SolveOutputs(Flows& f) {
    // Matrix indices are 1-based. The system is (I - D(A + R))x = D(c + other final use) + exports
    // - rest-of-world imports, where D holds the domestic shares.
    Matrix system(n_, 1);
    Matrix leontief(n_, n_);
    for (int i = 0; i < n_; ++i) {
      const double domestic = 1 - ImportShare(i);
      for (int j = 0; j < n_; ++j)
        leontief(i + 1, j + 1) = -domestic * (e_.industries[j].inputs[i] +
                                              e_.replacement.composition[i] * unit_[j].replacement);
      leontief(i + 1, i + 1) += 1;
      const double rowImports = IsRestOfWorld(i) ? e_.industries[i].restOfWorldImports : 0;
      system(i + 1, 1) = domestic * (f.consumption[i] + OtherFinalUse(i)) +
                         e_.industries[i].exports - rowImports;
    }
    // The matrix is decomposed in place; SolveDecomposed then leaves the solution in `system`,
    // which is read as the outputs.
    if (!DecomposeMatrix(n_, leontief)) return Fail(kNoGrossOutputs);
    if (const LinearSolveStatus solved = SolveDecomposed(n_, 1, system, leontief); solved != LinearSolveStatus::kSolved) {
      // The solver's own message is shown first, then the builder's warning.
      s_.ui.Show(LinearSolveMessage(solved), "", MessageIcon::None, MessageButtons::Ok);
      return Fail(kNoGrossOutputs);
    }
    for (int i = 0; i < n_; ++i) f.output[i] = system(i + 1, 1);
    return true;
  }

  bool SolveFlows() {
    Flows& f = flows_;
    for (auto* v : {&f.output, &f.intermediateUse, &f.consumption, &f.replacement, &f.investment, &f.imports})
      v->assign(n_, 0);
    for (auto& v : f.publicUse) v.assign(n_, 0);
    for (auto* v : {&f.householdLabor, &f.householdCapital, &f.grossIncome, &f.goodsSpending,
                    &f.federalIncomeTax, &f.stateIncomeTax, &f.stateTransfer, &f.saving})
      v->assign(h_, 0);
    f.goodsValue.assign(h_, std::vector<double>(c_, 0));

    // Consumption depends on incomes, which depend on outputs: a contraction, since only a
    // a share of every income is spent on domestic goods.
    for (int round = 0; round < 500; ++round) {
      const std::vector<double> previous = f.output;
      UpdateHouseholds(f);
      if (!SolveOutputs(f)) return false;
      double change = 0;
      for (int i = 0; i < n_; ++i) change = std::max(change, std::fabs(f.output[i] - previous[i]) / (1 + f.output[i]));
      if (change < 1e-15) break;
    }
    // The loop's last household update came before its last solve, so households are updated once
    // more to match the final outputs.
    UpdateHouseholds(f);
    for (int i = 0; i < n_; ++i)
      if (f.output[i] <= 0) return Fail(e_.industries[i].name + " has no gross output.");
    return ComputeUsesAndSaving();
  }

  bool ComputeUsesAndSaving() {
    Flows& f = flows_;
    double worldImports = 0, worldExports = 0;
    for (int i = 0; i < n_; ++i) {
      const IndustryDesign& ind = e_.industries[i];
      for (int j = 0; j < n_; ++j) {
        // Intermediate use of good i sums its input coefficient over every user industry j,
        // weighted by j's output.
        f.intermediateUse[i] += e_.industries[j].inputs[i] * f.output[j];
        f.replacement[i] += e_.replacement.composition[i] * unit_[j].replacement * f.output[j];
      }
      f.investment[i] = e_.fixedInvestment.composition[i] * e_.fixedInvestmentValue / savingGoodPrice_ +
                        e_.inventoryChange.composition[i] * e_.inventoryChangeValue / PurchaserPrice(e_.inventoryChange);
      for (int k = 0; k < 4; ++k)
        f.publicUse[k][i] = e_.publicGoods[k].composition[i] * e_.publicGoodValues[k] / PurchaserPrice(e_.publicGoods[k]);
      const double domesticUse = f.intermediateUse[i] + f.consumption[i] + f.replacement[i] +
                                 f.investment[i] + f.publicUse[0][i] + f.publicUse[1][i] +
                                 f.publicUse[2][i] + f.publicUse[3][i];
      // For other industries, imports are the import share of all domestic use of the good.
      f.imports[i] = IsRestOfWorld(i) ? ind.restOfWorldImports : ImportShare(i) * domesticUse;
      // Imports are counted net of import duty and exports gross of export tax. Foreign saving is
      // their difference, and households save the rest of fixed investment: investment 100 with
      // foreign saving 30 leaves 70.
      worldImports += f.imports[i] * (1 - (IsRestOfWorld(i) ? 0 : ind.importDuty));
      worldExports += ind.exports * (1 + ind.exportTax);
    }
    f.foreignSaving = worldImports - worldExports;
    const double householdSaving = e_.fixedInvestmentValue - f.foreignSaving;
    if (householdSaving <= 0) return Fail("Households would not save: fixed investment is too small.");
    double capital = 0;
    for (int i = 0; i < n_; ++i) capital += unit_[i].capital * f.output[i];
    // Inventory capital must stay below total capital, or the households' capital in
    // UpdateHouseholds would not be positive.
    if (InventoryCapital() >= capital) return Fail("Inventories would own all the capital.");
    for (int h = 0; h < h_; ++h) f.saving[h] = e_.households[h].savingShare * householdSaving;
    return true;
  }

  bool AllocateStore() {
    ModelStore& m = s_.model;
    // The store is reset before its sizes are set; a failure from AllocateModel ends Run.
    m = ModelStore();
    m.NumIndustries = n_;
    m.NumConsumerGoods = c_;
    m.NumHouseholds = h_;
    return AllocateModel(m, s_.ui);
  }

  /// Composite column `col`: its price in row 0 and its make-up in rows 1..n.
  void SetComposite(int col, const CompositeDesign& good) {
    ModelStore& m = s_.model;
    // Row 0 holds the composite's purchaser price, which FillHouseholdsAndGovernments later
    // divides by.
    m.GoodCoefficients(0, col) = PurchaserPrice(good);
    for (int i = 0; i < n_; ++i) m.GoodCoefficients(i + 1, col) = good.composition[i];
  }

  /// A composite made of the given flows (the make-up of exports and imports).
  void SetFlowComposite(int col, const std::vector<double>& flows) {
    const double total = std::accumulate(flows.begin(), flows.end(), 0.0);
    // Nothing is written when the flows total zero or less.
    if (total <= 0) return;
    ModelStore& m = s_.model;
    // These flows are at basic prices with no sales tax, so the price is 1.
    m.GoodCoefficients(0, col) = 1;
    for (int i = 0; i < n_; ++i) m.GoodCoefficients(i + 1, col) = flows[i] / total;
  }

  void FillNamesAndGoods() {
    ModelStore& m = s_.model;
    for (int i = 0; i < n_; ++i) m.IndustryName(i + 1) = e_.industries[i].name;
    for (int k = 0; k < c_; ++k) m.ConsumerGoodName(k + 1) = e_.consumerGoods[k].name;
    // Agent 0 is inventories, agents 1..h_ are households, and the two governments follow.
    m.AgentName(0) = kInventoriesName;
    for (int h = 0; h < h_; ++h) m.AgentName(h + 1) = e_.households[h].name;
    m.AgentName(h_ + 1) = "Federal Govt.";
    m.AgentName(h_ + 2) = "State and Local";

    // Consumer goods take columns n_+1 through n_+c_.
    for (int k = 0; k < c_; ++k) SetComposite(n_ + 1 + k, e_.consumerGoods[k]);
    // An industry without replacement has no capital good: its column stays empty.
    for (int j = 1; j <= n_; ++j)
      if (unit_[j - 1].replacement > 0) SetComposite(m.CapitalGoodBase + j, e_.replacement);
    SetComposite(m.FixedInvestmentColumn, e_.fixedInvestment);
    SetComposite(m.InventoryChangeColumn, e_.inventoryChange);
    std::vector<double> exports(n_);
    for (int i = 0; i < n_; ++i) exports[i] = e_.industries[i].exports;
    // Exports and imports take columns 3n_+3 and 3n_+4, and the four public goods take 3n_+5
    // through 3n_+8.
    SetFlowComposite(3 * n_ + 3, exports);
    SetFlowComposite(3 * n_ + 4, flows_.imports);
    for (int k = 0; k < 4; ++k) SetComposite(3 * n_ + 5 + k, e_.publicGoods[k]);
    m.SavingGoodPrice = savingGoodPrice_;
  }

  /// Sales taxes of government g collected on good i over all its uses.
  double SalesTaxOnGood(int i, int g) const {
    const Flows& f = flows_;
    const auto rate = [g](const CompositeDesign& c) { return g == kFederal ? c.federalTax : c.stateTax; };
    double tax = 0;
    // Intermediate sales tax on good i is charged at each user industry's own input tax rate.
    for (int j = 0; j < n_; ++j) {
      const IndustryDesign& user = e_.industries[j];
      tax += user.inputs[i] * f.output[j] * (g == kFederal ? user.federalInputTax : user.stateInputTax);
    }
    for (int k = 0; k < c_; ++k) {
      double value = 0;
      for (int h = 0; h < h_; ++h) value += f.goodsValue[h][k];
      // Each final use's flow of good i is taxed at its composite's rate for government g.
      tax += e_.consumerGoods[k].composition[i] * value / PurchaserPrice(e_.consumerGoods[k]) * rate(e_.consumerGoods[k]);
    }
    tax += f.replacement[i] * rate(e_.replacement);
    tax += e_.fixedInvestment.composition[i] * e_.fixedInvestmentValue / savingGoodPrice_ * rate(e_.fixedInvestment);
    tax += e_.inventoryChange.composition[i] * e_.inventoryChangeValue / PurchaserPrice(e_.inventoryChange) * rate(e_.inventoryChange);
    for (int k = 0; k < 4; ++k) tax += f.publicUse[k][i] * rate(e_.publicGoods[k]);
    return tax;
  }

  void FillIndustryAccounts() {
    ModelStore& m = s_.model;
    const Flows& f = flows_;
    for (int i = 0; i < n_; ++i) {
      const IndustryDesign& ind = e_.industries[i];
      const int r = i + 1;
      const double x = f.output[i], labor = unit_[i].labor * x, capital = unit_[i].capital * x;
      const double capitalIncome = capital * savingGoodPrice_;
      m.IndustryAccounts(r, account::kLabor) = labor;
      m.IndustryAccounts(r, account::kCapital) = capital;
      m.IndustryAccounts(r, account::kGrossOutput) = x;
      m.IndustryAccounts(r, account::kIntermediateUse) = f.intermediateUse[i];
      m.IndustryAccounts(r, account::kPersonalConsumption) = f.consumption[i];
      m.IndustryAccounts(r, account::kCapitalConsumption) = f.replacement[i];
      m.IndustryAccounts(r, account::kSaving) = f.investment[i];
      m.IndustryAccounts(r, account::kExports) = ind.exports;
      // Imports are entered negative.
      m.IndustryAccounts(r, account::kImports) = -f.imports[i];
      for (int k = 0; k < 4; ++k) m.IndustryAccounts(r, account::kDefense + k) = f.publicUse[k][i];
      double finalDemand = 0;
      // Final demand sums every account column from kPersonalConsumption through kOtherStateLocal,
      // so it depends on how those constants are ordered.
      for (int col = account::kPersonalConsumption; col <= account::kOtherStateLocal; ++col)
        finalDemand += m.IndustryAccounts(r, col);
      m.IndustryAccounts(r, account::kTotalFinalDemand) = finalDemand;
      m.IndustryAccounts(r, account::kBasicPrice) = 1;
      m.IndustryAccounts(r, account::kFederalImportDuties) = IsRestOfWorld(i) ? 0 : ind.importDuty * f.imports[i];
      m.IndustryAccounts(r, account::kFederalExportTaxes) = ind.exportTax * ind.exports;
      m.IndustryAccounts(r, account::kFederalSalesTaxes) = SalesTaxOnGood(i, kFederal);
      m.IndustryAccounts(r, account::kStateSalesTaxes) = SalesTaxOnGood(i, kStateLocal);
      m.IndustryAccounts(r, account::kFederalLaborTaxes) = ind.federalLaborTax * labor;
      m.IndustryAccounts(r, account::kStateLaborTaxes) = ind.stateLaborTax * labor;
      m.IndustryAccounts(r, account::kFederalCapitalTaxes) = ind.federalCapitalTax * capitalIncome;
      m.IndustryAccounts(r, account::kStateCapitalTaxes) = ind.stateCapitalTax * capitalIncome;
      m.IndustryAccounts(r, account::kStatePropertyTaxes) = ind.propertyTax * capitalIncome;
      m.IndustryAccounts(r, account::kStateOutputTaxes) = ind.outputTax * x;
      // Replacement quantity per unit of capital; it is 0 when the industry has no capital.
      m.IndustryAccounts(r, account::kReplacementPerCapital) = capital > 0 ? unit_[i].replacement * x / capital : 0;
      for (int j = 0; j < n_; ++j) {
        const double a = e_.industries[j].inputs[i];  // good i used by industry j
        // Each input coefficient is split into domestic and imported parts by the import share of
        // good i.
        m.DomesticInputCoef(r, j + 1) = (1 - ImportShare(i)) * a;
        m.ImportedInputCoef(r, j + 1) = ImportShare(i) * a;
      }
      m.ImportShare(r) = ImportShare(i);
    }
  }

  /// Rates of one composite's sales taxes on every component it actually uses.
  void SetCompositeRates(int item, const CompositeDesign& good) {
    ModelStore& m = s_.model;
    for (int i = 0; i < n_; ++i) {
      // Rates are set only where the composite actually uses the component.
      if (good.composition[i] == 0) continue;
      m.FederalTaxRates(i + 1, item) = good.federalTax;
      m.StateTaxRates(i + 1, item) = good.stateTax;
    }
  }

  void FillTaxRates() {
    ModelStore& m = s_.model;
    for (int i = 0; i < n_; ++i) {
      const IndustryDesign& ind = e_.industries[i];
      const int r = i + 1;
      m.FederalTaxRates(r, tax_item::kLabor) = ind.federalLaborTax;
      m.StateTaxRates(r, tax_item::kLabor) = ind.stateLaborTax;
      m.FederalTaxRates(r, tax_item::kCapital) = ind.federalCapitalTax;
      m.StateTaxRates(r, tax_item::kCapital) = ind.stateCapitalTax;
      m.StateTaxRates(r, tax_item::kProperty) = ind.propertyTax;
      m.StateTaxRates(r, tax_item::kOutput) = ind.outputTax;
      // Export and import rates are set only where the benchmark has that flow, and the
      // rest-of-world industry never gets an import duty.
      if (ind.exports > 0) m.FederalTaxRates(r, tax_item::kExport) = ind.exportTax;
      if (!IsRestOfWorld(i) && flows_.imports[i] > 0) m.FederalTaxRates(r, tax_item::kImport) = ind.importDuty;
      for (int j = 0; j < n_; ++j) {
        const IndustryDesign& user = e_.industries[j];
        if (user.inputs[i] == 0) continue;
        // Each user industry j has its own intermediate tax column, which is set only for goods it
        // uses.
        m.FederalTaxRates(r, m.IntermediateTaxBase + j + 1) = user.federalInputTax;
        m.StateTaxRates(r, m.IntermediateTaxBase + j + 1) = user.stateInputTax;
      }
    }
    for (int k = 0; k < c_; ++k) SetCompositeRates(m.ConsumptionTaxBase + k + 1, e_.consumerGoods[k]);
    for (int j = 1; j <= n_; ++j)
      if (unit_[j - 1].replacement > 0) SetCompositeRates(m.ReplacementTaxBase + j, e_.replacement);
    // Fixed offsets: fixed investment +2, inventory change +3, and public goods +6 through +9.
    SetCompositeRates(m.InvestmentTaxBase + 2, e_.fixedInvestment);
    SetCompositeRates(m.InvestmentTaxBase + 3, e_.inventoryChange);
    for (int k = 0; k < 4; ++k) SetCompositeRates(m.InvestmentTaxBase + 6 + k, e_.publicGoods[k]);
  }

  void FillHouseholdsAndGovernments() {
    ModelStore& m = s_.model;
    const Flows& f = flows_;
    m.CapitalEndowment(0) = InventoryCapital();
    for (int h = 0; h < h_; ++h) {
      const int a = h + 1;
      for (int k = 0; k < c_; ++k)
        m.ConsumerDemand(k + 1, a) = f.goodsValue[h][k] / m.GoodCoefficients(0, n_ + 1 + k);
      m.ConsumerDemand(c_ + 1, a) = f.saving[h] / savingGoodPrice_;
      m.ConsumerDemand(c_ + 2, a) = f.federalIncomeTax[h];
      m.ConsumerDemand(c_ + 3, a) = f.stateIncomeTax[h];
      m.LaborSupply(a) = f.householdLabor[h];
      // Endowment is labor supply times hoursRatio, and leisure is what is left of it.
      m.LaborEndowment(a) = f.householdLabor[h] * e_.households[h].hoursRatio;
      m.Leisure(a) = m.LaborEndowment(a) - m.LaborSupply(a);
      m.CapitalEndowment(a) = f.householdCapital[h];
      m.EndowmentExtra(1, a) = f.stateTransfer[h];
      // Income tax revenue accumulates over the households.
      m.IncomeTaxRevenue(kFederal) += f.federalIncomeTax[h];
      m.IncomeTaxRevenue(kStateLocal) += f.stateIncomeTax[h];
    }
    for (int k = 0; k < 4; ++k)
      m.GovernmentDemand(k + 1, k < 2 ? 1 : 2) = e_.publicGoodValues[k] / PurchaserPrice(e_.publicGoods[k]);

    double indirect[2] = {0, 0}, factorIncome = 0, depreciation = 0;
    for (int r = 1; r <= n_; ++r) {
      for (const int g : government::kBoth)
        for (const int col : government::kRevenueColumns[g]) indirect[g] += m.IndustryAccounts(r, col);
      factorIncome += m.IndustryAccounts(r, account::kLabor) +
                      m.IndustryAccounts(r, account::kCapital) * savingGoodPrice_;
      // Depreciation is replacement per capital times capital times the capital good's price; for
      // an industry with no replacement, the ratio is 0.
      depreciation += m.IndustryAccounts(r, account::kReplacementPerCapital) *
                      m.IndustryAccounts(r, account::kCapital) * m.GoodCoefficients(0, m.CapitalGoodBase + r);
    }
    for (int g : {kFederal, kStateLocal}) m.AchievedRevenue(g) = indirect[g] + m.IncomeTaxRevenue(g);
    m.ForeignSaving = f.foreignSaving / savingGoodPrice_;
    // Benchmark GNP is indirect taxes plus factor income plus depreciation; expenditure is set
    // equal to it.
    m.BenchmarkGNP = indirect[kFederal] + indirect[kStateLocal] + factorIncome + depreciation;
    m.ComputedGNE = m.BenchmarkGNP;
    m.TradeIndustry = e_.tradeIndustry;
    m.RestOfWorldIndustry = e_.restOfWorldIndustry;
    m.PERatio = e_.peRatio;
    // At the benchmark the wage, rate of return, exchange rate and income scale are all 1.
    m.WageRate = 1;
    m.RateOfReturn = 1;
    m.ExchangeRate = 1;
    m.IncomeScale = 1;
    m.BaseSavingGoodPrice = savingGoodPrice_;
    m.CapitalCost = savingGoodPrice_;
    m.Tolerance = 0.001;
  }

  Session& s_;
  const std::string title_;  ///< of the caller: the tool that builds the economy
  const EconomyDesign& e_;
  const int n_, c_, h_;
  double savingGoodPrice_ = 1;
  std::vector<UnitCosts> unit_;
  Flows flows_;
};

}  // namespace

// A temporary builder runs once; the result is true only when the store has been fully filled.
bool BuildBenchmark(Session& session, std::string_view title, const EconomyDesign& economy) {
  return Builder(session, title, economy).Run();
}

}  // namespace parvane
