#include "synthetic/benchmark_generator.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "building/tax_margins.h"
#include "engine/accounts.h"
#include "common/text_file.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

constexpr double kFileUnits = 1000;  // the files count in thousands of the model's units

class WorkspaceWriter {
 public:
  WorkspaceWriter(Session& s, const MakeStructure& make, const std::string& folder)
      : s_(s), m_(s.model), n_(m_.NumIndustries), make_(make), folder_(folder), levels_(s.model) {
    UpdateReplacementLevels(levels_);
    UpdateFinalDemandLevels(levels_);
  }

  bool Run() {
    return Headings() && UseTable({}) && Tables() && Margins() && FoldTaxesIntoUse();
  }

 private:
  // The built economy's industries are the workspace's commodities (1..n_); the workspace's
  // industries (1..Industries()) make them as `make_` says.
  int Industries() const { return make_.Industries(); }
  double X(int k) const { return m_.IndustryAccounts(k, account::kGrossOutput); }
  double PC(int c) const { return m_.GoodCoefficients(0, c); }
  double Ps() const { return PC(m_.FixedInvestmentColumn); }
  double Use(int j, int k) const { return (m_.DomesticInputCoef(j, k) + m_.ImportedInputCoef(j, k)) * X(k); }
  double Labor(int k) const { return m_.IndustryAccounts(k, account::kLabor); }
  double CapitalIncome(int k) const { return m_.IndustryAccounts(k, account::kCapital) * Ps(); }

  /// Level of composite column c at the benchmark, as the equilibrium accounts compute it.
  double Level(int c) const { return levels_.GoodCoefficients(levels_.TotalRow, c); }
  double Flow(int j, int c) const { return m_.GoodCoefficients(j, c) * Level(c); }
  /// Replacement of depreciated capital that commodity j supplies to all industries.
  double ReplacementSupplied(int j) const {
    double flow = 0;
    for (int k = 1; k <= n_; ++k) flow += Flow(j, 2 * n_ + k);
    return flow;
  }
  /// Replacement of depreciated capital that commodity k's technology takes, of all goods.
  double ReplacementTaken(int k) const {
    double flow = 0;
    for (int j = 1; j <= n_; ++j) flow += Flow(j, 2 * n_ + k);
    return flow;
  }

  /// An industry column: the market-share weighted sum of the columns of the commodities it
  /// makes, each given by `commodityColumn`.
  double IndustryColumn(int industry, const std::function<double(int)>& commodityColumn) const {
    double sum = 0;
    for (const auto& [k, share] : make_.output[static_cast<std::size_t>(industry - 1)]) sum += share * commodityColumn(k);
    return sum;
  }

  /// Writes a table whose values `value` gives in the model's units, or in the file's when
  /// `units` is 1.
  bool Write(const std::string& name, const std::string& description, int rows, int cols,
             const std::function<double(int, int)>& value, double units = kFileUnits) {
    Matrix out(rows, cols);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) out(r, c) = units * value(r, c);
    return WriteDataMatrix(s_, folder_ + name, description, rows, cols, out);
  }

  bool WriteHeading(const std::string& name, const std::string& description, const std::vector<std::string>& names) {
    try {
      SafeFileWriter out(folder_ + name);
      out.Line(description);
      out.Line(std::to_string(names.size()));
      for (const std::string& line : names) out.Line(line);
      out.Commit();
    } catch (const FileError& e) {
      s_.ui.Show(folder_ + name + kCR + e.what(), "File save...", MessageIcon::Warning);
      return false;
    }
    return true;
  }

  static std::vector<std::string> NamesOf(const NameList& names, int first, int last) {
    std::vector<std::string> out;
    for (int k = first; k <= last; ++k) out.push_back(names(k));
    return out;
  }

  bool Headings() {
    return WriteHeading("COMMODTY.HDG", "Commodities", NamesOf(m_.IndustryName, 1, n_)) &&
           WriteHeading("INDUSTRY.HDG", "Industries", make_.industryNames) &&
           WriteHeading("FINALCAT.HDG", "Final demand categories",
                        {"Personal consumption", "Gross fixed investment", "Inventory change", "Exports", "Imports",
                         "Defense", "Non-Defense", "Education", "Other State and Local"}) &&
           WriteHeading("PCECAT.HDG", "Personal consumption categories", NamesOf(m_.ConsumerGoodName, 1, m_.NumConsumerGoods)) &&
           WriteHeading("HHCAT.HDG", "Household classes", NamesOf(m_.AgentName, 1, m_.NumHouseholds)) &&
           WriteHeading("ENDOWCAT.HDG", "Household endowments",
                        {"Net worth", "Weeks worked", "Hours of time a week", "Earned income", "Other", "State/Local transfers"}) &&
           WriteHeading("MARGCAT.HDG", "Trade and sales taxes",
                        {"Federal import duties", "Federal export taxes", "Federal sales taxes", "State/Local sales taxes"}) &&
           WriteHeading("TAXCAT.HDG", "Factor taxes and depreciation",
                        {"Federal labor taxes", "State/Local labor taxes", "Federal capital taxes", "State/Local capital taxes",
                         "Property taxes", "Capital consumption allowances", "Other depreciation"}) &&
           WriteHeading("VA.HDG", "Value added", {"Labor compensation", "Indirect business taxes", "Capital income"}) &&
           WriteHeading("PERSTAX.HDG", "Saving and personal taxes",
                        {"Saving", "Federal income tax", "State/Local income tax"});
  }

  /// Column `k` of the use table of the built economy, sales taxes left out.
  double CommodityUse(int r, int k) const {
    if (r <= n_) return Use(r, k);
    if (r == n_ + 1) return Labor(k) * (1 + m_.FederalTaxRates(k, tax_item::kLabor) + m_.StateTaxRates(k, tax_item::kLabor));
    if (r == n_ + 3)
      return CapitalIncome(k) * (1 + m_.FederalTaxRates(k, tax_item::kCapital) + m_.StateTaxRates(k, tax_item::kCapital)) +
             Level(2 * n_ + k) * PC(2 * n_ + k);
    double taxes = CapitalIncome(k) * m_.StateTaxRates(k, tax_item::kProperty) + m_.StateTaxRates(k, tax_item::kOutput) * X(k);
    if (k == m_.TradeIndustry)
      for (int j = 1; j <= n_; ++j)
        taxes += m_.IndustryAccounts(j, account::kFederalImportDuties) + m_.IndustryAccounts(j, account::kFederalExportTaxes);
    return taxes;
  }

  /// The use table; `salesTaxes` (by industry, 1-based) are the sales taxes that belong to
  /// the indirect business taxes, empty before they are known.
  bool UseTable(const std::vector<double>& salesTaxes) {
    return Write("USE.DAT", "Use of commodities by industries", n_ + 3, Industries(), [&](int r, int i) {
      double value = IndustryColumn(i, [&](int k) { return CommodityUse(r, k); });
      if (r == n_ + 2 && !salesTaxes.empty()) value += salesTaxes[static_cast<std::size_t>(i)];
      return value;
    });
  }

  double MakeOf(int industry, int commodity) const {
    for (const auto& [k, share] : make_.output[static_cast<std::size_t>(industry - 1)])
      if (k == commodity) return share * X(k);
    return 0.0;
  }

  double FactorTaxes(int r, int k) const {
    switch (r) {
      case 1: return Labor(k) * m_.FederalTaxRates(k, tax_item::kLabor);
      case 2: return Labor(k) * m_.StateTaxRates(k, tax_item::kLabor);
      case 3: return CapitalIncome(k) * m_.FederalTaxRates(k, tax_item::kCapital);
      case 4: return CapitalIncome(k) * m_.StateTaxRates(k, tax_item::kCapital);
      case 5: return CapitalIncome(k) * m_.StateTaxRates(k, tax_item::kProperty);
      case 6: return ReplacementTaken(k);  // replacement at the flows' own value, so it scales by one
      default: return 0.0;
    }
  }

  bool Tables() {
    const int c = m_.NumConsumerGoods, h = m_.NumHouseholds, trade = m_.TradeIndustry;
    // Duties and export taxes as the margins file will hold them and its reader add them up,
    // so that taking them off the trade row again leaves exactly the trade sector's own trade.
    double duties = 0, exportTaxes = 0;
    for (int j = 1; j <= n_; ++j) {
      duties += kFileUnits * m_.IndustryAccounts(j, account::kFederalImportDuties);
      exportTaxes += kFileUnits * m_.IndustryAccounts(j, account::kFederalExportTaxes);
    }
    return Write("MAKE.DAT", "Make of commodities by industries", Industries(), n_,
                 [&](int i, int k) { return MakeOf(i, k); }) &&
           Write("FD.DAT", "Final demand", n_, 9, [&](int j, int f) {
             // The trade row carries duties and export taxes as a margin on imports and exports.
             switch (f) {
               case 1: return kFileUnits * m_.IndustryAccounts(j, account::kPersonalConsumption);
               case 2: return kFileUnits * (Flow(j, m_.FixedInvestmentColumn) + ReplacementSupplied(j));
               case 3: return kFileUnits * Flow(j, m_.InventoryChangeColumn);
               case 4: return kFileUnits * m_.IndustryAccounts(j, account::kExports) + (j == trade ? exportTaxes : 0);
               case 5: return kFileUnits * m_.IndustryAccounts(j, account::kImports) + (j == trade ? duties : 0);
               default: return kFileUnits * Flow(j, 3 * n_ + f - 1);
             }
           }, 1) &&
           Write("PCE.DAT", "Personal consumption by category", n_, c, [&](int j, int k) { return Flow(j, n_ + k); }) &&
           Write("CFT.DAT", "Capital flows", n_, Industries(), [&](int j, int i) {
             return IndustryColumn(i, [&](int k) { return Flow(j, 2 * n_ + k); });
           }) &&
           Write("TAXES.DAT", "Factor taxes and depreciation", 7, Industries(), [&](int r, int i) {
             return IndustryColumn(i, [&](int k) { return FactorTaxes(r, k); });
           }) &&
           Write("MARGINS.DAT", "Trade and sales taxes", n_, 4,
                 [&](int j, int k) { return m_.IndustryAccounts(j, 15 + k); }) &&
           Write("ENDOW.DAT", "Household endowments", 6, h, [&](int r, int a) {
             switch (r) {
               case 1: return m_.CapitalEndowment(a);
               case 2: return 52.0 / kFileUnits;
               case 3: return m_.LaborEndowment(a) / m_.LaborSupply(a) / kFileUnits;
               case 4: return m_.LaborSupply(a);
               case 6: return m_.EndowmentExtra(1, a);
               default: return 0.0;
             }
           }) &&
           Write("FAMEX.DAT", "Family expenditures", c + 3, h, [&](int k, int a) {
             if (k <= c) return m_.ConsumerDemand(k, a) * PC(n_ + k);
             if (k == c + 1) return m_.ConsumerDemand(c + 1, a) * Ps();
             return m_.ConsumerDemand(k, a);
           });
  }

  /// The margin files of the default tax system, computed with a scratch folder of their own.
  bool Margins() {
    const std::string scratch = folder_ + ".margins-scratch/";
    std::error_code ec;
    std::filesystem::create_directories(scratch, ec);
    const Workspace saved = s_.workspace;
    s_.workspace.DataFolder = folder_;
    s_.workspace.ScratchFolder = scratch;
    const bool ok = ComputeTaxMarginFiles(s_);
    s_.workspace = saved;
    std::filesystem::remove_all(scratch, ec);
    return ok;
  }

  /// The use table's indirect business taxes take the sales taxes the margins place: those
  /// on an industry's inputs and its market shares of those on the final uses of commodities.
  bool FoldTaxesIntoUse() {
    std::vector<double> taxes(static_cast<std::size_t>(Industries()) + 1, 0.0);
    std::vector<double> onFinalUses(static_cast<std::size_t>(n_) + 1, 0.0);
    for (const char* name : kTaxMarginFiles) {
      int rows = 0, cols = 0;
      Matrix margin;
      if (!ReadDataMatrix(s_, folder_ + name, rows, cols, margin)) return false;
      const bool inputs = std::string(name).rfind("USETAX", 0) == 0;
      for (int j = 1; j <= rows && j <= n_; ++j)
        for (int c = 1; c <= cols; ++c)
          (inputs ? taxes[static_cast<std::size_t>(c)] : onFinalUses[static_cast<std::size_t>(j)]) +=
              margin(j, c) / kFileUnits;
    }
    for (int i = 1; i <= Industries(); ++i)
      taxes[static_cast<std::size_t>(i)] +=
          IndustryColumn(i, [&](int k) { return onFinalUses[static_cast<std::size_t>(k)]; });
    return UseTable(taxes);
  }

  Session& s_;
  const ModelStore& m_;
  const int n_;
  const MakeStructure& make_;
  const std::string folder_;
  ModelStore levels_;
};

}  // namespace

bool WriteBenchmarkWorkspace(Session& session, std::string_view title, const EconomyDesign& economy,
                             const MakeStructure& make, const std::string& dataFolder) {
  // The default tax system is a retail sales tax: it does not reach intermediate inputs, so
  // input taxes would come back as taxes on final uses and leave industry costs short.
  EconomyDesign finalUseTaxes = economy;
  for (IndustryDesign& industry : finalUseTaxes.industries) industry.federalInputTax = industry.stateInputTax = 0;
  if (!BuildBenchmark(session, title, finalUseTaxes)) return false;
  return WorkspaceWriter(session, make, dataFolder).Run();
}

std::vector<std::string> CommodityNames(const EconomyDesign& economy) {
  std::vector<std::string> names;
  for (const IndustryDesign& industry : economy.industries) names.push_back(industry.name);
  return names;
}

bool WriteBenchmarkWorkspace(Session& session, std::string_view title, const EconomyDesign& economy,
                             const std::string& dataFolder) {
  return WriteBenchmarkWorkspace(session, title, economy, OneIndustryPerCommodity(CommodityNames(economy)), dataFolder);
}

}  // namespace parvane
