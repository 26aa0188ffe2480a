/*
 * Builds a model benchmark from the scratch files the aggregation leaves: names, use and import
 * tables, factor, trade and margin taxes, final demand, household budgets and endowments.
 * PreCalibrate runs one PreCalibrator, whose Run chains its steps so that the first failure ends
 * the run after its warning. Each step relies on fields that earlier steps set: n_ comes from
 * USE.SQR, prices from CompositeGoods, savingPrice_ divides later figures. All reads share the
 * buffer w_. Revenues become rates and values become quantities, and only the last step,
 * FillStore, writes the session's model.
 */
#include "building/precalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "building/tax_system_code.h"
#include "common/file_lookup.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "model/benchmark_files.h"

namespace parvane {

// Looks the path up case-insensitively, falling back to it as given, and divides each cell of rows
// 1..rows and columns 1..cols by 1000, so 2500 becomes 2.5. Row and column 0 are not scaled. A
// failed read returns false and leaves the file in place; the file is deleted only after a
// successful read.
bool ReadScaledMatrix(Session& s, const std::string& path, int& rows, int& cols, Matrix& matrix,
                      bool killScratchFiles) {
  const std::string found = FindPathNoCase(path).value_or(path);
  {
    // The caption lives in this block, so it shows only while the file is read, not during the
    // scaling.
    BusyCaption busy(s.ui, "Reading " + found);
    if (!ReadDataMatrix(s, found, rows, cols, matrix)) return false;
  }
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) matrix(r, c) /= 1000;
  if (killScratchFiles) std::remove(found.c_str());
  return true;
}

namespace {

/// Decimals of `x` as the data wrote it: the fewest (up to 9) that show it exactly.
int DecimalsOf(double x) {
  // Example 0.25: the loop tests 0.25, then 2.5, then 25, which is whole, so it returns 2. The
  // tolerance grows with the scaled value, so large figures still count as whole.
  double scaled = std::fabs(x);
  for (int k = 0; k < 9; ++k, scaled *= 10)
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) return k;
  return 9;
}

/// One unit of the last decimal the two figures show (the finer one's): the difference that
/// rounding the data can leave between them; at least 1e-9 of their size.
double RoundingOf(double a, double b) {
  // Example a = 12.5, b = 12.25: the decimals are 1 and 2, so the unit is 0.01. The factor 1 +
  // 1e-9 lets a difference of exactly that unit pass despite floating-point error. For large whole
  // figures such as 1e6, the unit 1 exceeds the 1e-3 floor.
  const double unit = std::pow(10.0, -std::max(DecimalsOf(a), DecimalsOf(b)));
  return std::max(unit * (1 + 1e-9), 1e-9 * std::max(std::fabs(a), std::fabs(b)));
}

const std::string kQuote = "\"";

/// The working tables of one pre-calibration, in the column layout of the tax tables. The
/// composite-good table has three value-added rows below the industries (labor, indirect
/// business taxes, capital) and the levels in row n + 4.
class PreCalibrator {
 public:
  // Every table is sized later, in ReadUseTables, once the industry count is known.
  PreCalibrator(Session& s, bool kill) : s_(s), kill_(kill) {}

  // Short-circuit && fixes the order, so each step sees the fields its predecessors filled. The
  // model is written only by FillStore.
  bool Run() {
    return ReadNames() && ReadUseTables() && FactorTaxes() && TradeTaxes() && IndirectMargins() &&
           FinalUses() && BalanceRows() && CompositeGoods() && Households() && IncomesAndImports() &&
           TaxRates() && InputCoefficients() && Endowments() && NationalAccounts() && ToQuantities() &&
           FillStore();
  }

 private:
  // ------------------------------------------------------------------ helpers

  bool Stop(const std::string& text) {
    // Returns false so that steps can end with `return Stop(...)`.
    s_.ui.Show(text, kPreCalibrationTitle, MessageIcon::Warning);
    return false;
  }
  // Shows every collected error in one warning, so a single run lists all faulty industries or
  // households rather than only the first.
  bool StopOnErrors() { return errors_.empty() || Stop(errors_); }
  void AddError(const std::string& line) { errors_ += line + kCR; }

  // Plain concatenation: no separator is added between folder and name.
  std::string Scratch(const char* name) const { return s_.workspace.ScratchFolder + name; }

  /// What a good's imports for final use less than none means, with the figures and the fix.
  std::string NegativeImportsText(int j, double imports, double importedInputs) const {
    // The amount to raise by is importedInputs - imports; imports 3 against inputs 5 gives 2.
    return "Negative imports of good" + Str(j) + " (" + industryNames_(j) + "): its imports" + Str(imports) +
           " are less than its imported intermediate inputs" + Str(importedInputs) + " by" +
           Str(importedInputs - imports) + "; raise its imports (or lower its imported inputs) by that much";
  }

  bool ReadScratch(const char* name, int& rows, int& cols, Matrix& m) {
    return ReadScaledMatrix(s_, Scratch(name), rows, cols, m, kill_);
  }

  // The same lookup and deletion as ReadScaledMatrix, without scaling.
  bool ReadNamesFile(const char* name, int& count, NameList& names) {
    const std::string path = FindPathNoCase(Scratch(name)).value_or(Scratch(name));
    {
      BusyCaption busy(s_.ui, "Reading " + path);
      if (!ReadHeadingFile(s_, path, count, names)) return false;
    }
    if (kill_) std::remove(path.c_str());
    return true;
  }

  /// Sum of bf(j, c) over c = first..last.
  double FlowSum(int j, int first, int last) const {
    double sum = 0;
    for (int c = first; c <= last; ++c) sum += bf_(j, c);
    return sum;
  }

  // ------------------------------------------------------------------ steps

  bool ReadNames() {
    // The counts are checked against the tables later: industries in ReadUseTables, goods in
    // FinalUses, households in Households.
    return ReadNamesFile("PCENAMES.SCR", goodCount_, goodNames_) &&
           ReadNamesFile("HHNAMES.SCR", householdCount_, householdNames_) &&
           ReadNamesFile("INDNAMES.SCR", industryCount_, industryNames_);
  }

  // USE.SQR fixes n_ from its column count. It needs n + 3 rows: the industries, then labor (n +
  // 1), indirect business taxes (n + 2) and capital (n + 3). IMPORTS.SQR must be n by n.
  bool ReadUseTables() {
    int rows = 0, cols = 0, useRows = 0;
    if (!ReadScratch("IMPORTS.SQR", rows, cols, iic_)) return false;
    if (!ReadScratch("USE.SQR", useRows, n_, w_)) return false;
    if (rows != n_ || cols != n_ || useRows < n_ + 3 || industryCount_ != n_)
      return Stop("Inconsistent dimensions of the scratch files IMPORTS.SQR, USE.SQR and INDNAMES.SCR");
    tr_ = n_ + 4;
    // Flow columns of bf_, ft_ and st_: 1..6 per-industry items, 7..n + 6 intermediate use, n +
    // 7.. consumer goods, 2n + 7..3n + 6 capital goods, and 3n + 7..3n + 14 FD.SQR columns 2..9.
    // Composite good g of gc_ is flow column g + 6.
    const int t = 3 * n_ + 14;
    gc_.Redim(n_ + 4, 3 * n_ + 8);
    ft_.Redim(n_, t);
    st_.Redim(n_, t);
    bf_.Redim(n_, t);
    ia_.Redim(n_, account::kLast);
    importShare_.Redim(n_);
    dic_.Redim(n_, n_);
    // Taken from the model before FillStore resets it and restores them. A value outside 1..n
    // means the industry is absent, as the range checks below assume.
    trade_ = s_.model.TradeIndustry;
    restOfWorld_ = s_.model.RestOfWorldIndustry;

    for (int j = 1; j <= n_ + 3; ++j)
      for (int i = 1; i <= n_; ++i) gc_(j, i) = w_(j, i);
    for (int i = 1; i <= n_; ++i) {
      ia_(i, account::kLabor) = w_(n_ + 1, i);
      ia_(i, account::kCapital) = w_(n_ + 3, i);
    }
    // Factor income from abroad can show up as negative labor income: it all is capital.
    if (restOfWorld_ > 0 && restOfWorld_ <= n_) {
      double& labor = ia_(restOfWorld_, account::kLabor);
      double& capital = ia_(restOfWorld_, account::kCapital);
      if (labor * capital < 0 || (labor == 0 && capital == 0)) {
        capital += labor;
        labor = 0;
      }
    }
    // Column 0 holds row totals: value added and use in gc_, and total imported intermediate
    // inputs of good j in iic_.
    for (int j = 1; j <= n_ + 3; ++j) {
      gc_(j, 0) = 0;
      for (int i = 1; i <= n_; ++i) gc_(j, 0) += gc_(j, i);
    }
    for (int j = 1; j <= n_; ++j) {
      iic_(j, 0) = 0;
      for (int i = 1; i <= n_; ++i) iic_(j, 0) += iic_(j, i);
      for (int i = 1; i <= n_; ++i) {
        if (gc_(j, i) < 0)
          return Stop("Illegal negative intermediate use of " + kQuote + industryNames_(j) + kQuote + " by " +
                      kQuote + industryNames_(i) + kQuote + kCR + "Revise the MAKE matrix.");
        bf_(j, 6 + i) = gc_(j, i);
      }
      ia_(j, account::kIntermediateUse) = gc_(j, 0);
    }
    return true;
  }

  // Rows 1..4 give federal and state taxes on items 1 and 2, which IncomesAndImports takes off
  // labor and capital income; row 5 is the state tax on item 3. All five rows are also kept in ia_
  // columns 20..24.
  bool FactorTaxes() {
    int rows = 0, cols = 0;
    if (!ReadScratch("TAXES.AGG", rows, cols, w_)) return false;
    if (cols != n_) return Stop("File TAXES.AGG should have" + Str(n_) + " columns but has" + Str(cols));
    if (rows < 5) return Stop("File TAXES.AGG should have at least 5 rows but has" + Str(rows));
    for (int i = 1; i <= n_; ++i) {
      ft_(i, 1) = w_(1, i);
      st_(i, 1) = w_(2, i);
      ft_(i, 2) = w_(3, i);
      st_(i, 2) = w_(4, i);
      st_(i, 3) = w_(5, i);
      for (int k = 1; k <= 5; ++k) ia_(i, 19 + k) = w_(k, i);
    }
    return true;
  }

  // MARGINS.SQR columns 1..4 go to ia_ columns 16..19. Column 1 sums to duties (federal item 6)
  // and column 2 to export taxes (federal item 5).
  bool TradeTaxes() {
    int rows = 0, cols = 0;
    if (!ReadScratch("MARGINS.SQR", rows, cols, w_)) return false;
    if (rows < n_ || cols < 4) return Stop("Inconsistent dimensions of the scratch file MARGINS.SQR");
    double duties = 0, exportTaxes = 0;
    for (int j = 1; j <= n_; ++j) {
      for (int k = 1; k <= 4; ++k) ia_(j, 15 + k) = w_(j, k);
      ft_(j, 6) = w_(j, 1);
      ft_(j, 5) = w_(j, 2);
      duties += w_(j, 1);
      exportTaxes += w_(j, 2);
    }
    foreignSaving_ = duties;  // provisional
    // The trade sector's indirect business taxes hold the duties and export taxes.
    if (trade_ > 0 && trade_ <= n_) gc_(n_ + 2, trade_) -= duties + exportTaxes;
    return true;
  }

  // The state file's name replaces the F of "F.SQR", so USETAXF.SQR pairs with USETAXS.SQR. File
  // column c lands in table column base + c for c from first.
  bool ReadMarginPair(const char* federalName, int base, int first) {
    std::string stateName = federalName;
    stateName[stateName.find("F.SQR")] = 'S';
    for (const auto& [name, table] : {std::pair{std::string(federalName), &ft_}, std::pair{stateName, &st_}}) {
      int rows = 0, cols = 0;
      if (!ReadScratch(name.c_str(), rows, cols, w_)) return false;
      if (rows < n_ || base + cols > 3 * n_ + 14)
        return Stop("Inconsistent dimensions of the scratch file " + name);
      for (int j = 1; j <= n_; ++j)
        for (int c = first; c <= cols; ++c) (*table)(j, base + c) = w_(j, c);
    }
    return true;
  }

  bool IndirectMargins() {
    // Bases 6, n + 6, 2n + 6 and 3n + 5 put the taxes on intermediate, consumer, capital and
    // final-demand flows in the same columns as their flows in bf_. FDTAX starts at column 2, as
    // FD.SQR does.
    if (!ReadMarginPair("USETAXF.SQR", 6, 1) || !ReadMarginPair("PCETAXF.SQR", n_ + 6, 1) ||
        !ReadMarginPair("CFTTAXF.SQR", 2 * n_ + 6, 1) || !ReadMarginPair("FDTAXF.SQR", 3 * n_ + 5, 2))
      return false;
    const int t = 3 * n_ + 14;
    // This first column-0 sum covers only the final-use columns n + 7..t, the part taken out of
    // industry j's indirect business taxes; good j and industry j share an index.
    for (int j = 1; j <= n_; ++j) {
      ft_(j, 0) = st_(j, 0) = 0;
      for (int c = n_ + 7; c <= t; ++c) {
        ft_(j, 0) += ft_(j, c);
        st_(j, 0) += st_(j, c);
      }
      // Taxes on the final uses of the good are not a cost of the industry.
      gc_(n_ + 2, j) -= ft_(j, 0) + st_(j, 0);
    }
    // Column total of inputs and value added, which is industry i's gross output.
    for (int i = 1; i <= n_; ++i) {
      gc_(0, i) = 0;
      for (int j = 1; j <= n_ + 3; ++j) gc_(0, i) += gc_(j, i);
    }
    for (int c = 7; c <= t; ++c) {
      ft_(0, c) = st_(0, c) = 0;
      for (int j = 1; j <= n_; ++j) {
        ft_(0, c) += ft_(j, c);
        st_(0, c) += st_(j, c);
      }
    }
    for (int i = 1; i <= n_; ++i) {
      ia_(i, account::kGrossOutput) = gc_(0, i);
      if (gc_(0, i) != 0) ia_(i, account::kBasicPrice) = 1;
      const double inputTaxes = ft_(0, 6 + i) + st_(0, 6 + i);
      // The output tax is what remains of the industry's indirect business taxes.
      st_(i, 4) = gc_(n_ + 2, i) - st_(i, 3) - inputTaxes;
      bf_(i, 4) = ia_(i, account::kGrossOutput);
      ia_(i, account::kStateOutputTaxes) = st_(i, 4);
      // Row 0 is cleared once used, so the store gets zeros there.
      ft_(0, 6 + i) = st_(0, 6 + i) = 0;
    }
    // Total federal and state revenue over every item; ToQuantities adds the income taxes after
    // the national accounts check.
    achieved_[0] = achieved_[1] = 0;
    for (int j = 1; j <= n_; ++j) {
      ft_(j, 0) = st_(j, 0) = 0;
      for (int c = 1; c <= t; ++c) {
        ft_(j, 0) += ft_(j, c);
        st_(j, 0) += st_(j, c);
      }
      achieved_[0] += ft_(j, 0);
      achieved_[1] += st_(j, 0);
    }
    return true;
  }

  bool FinalUses() {
    int rows = 0, cols = 0;
    if (!ReadScratch("FD.SQR", rows, cols, w_)) return false;
    // Column 4 is exports and column 5 imports, which carry a negative sign: later steps negate
    // kImports to get imports. Columns 6..9 go to ia_ columns 10..13.
    if (rows < n_ || cols != 9) return Stop("Inconsistent dimensions of the scratch file FD.SQR");
    for (int j = 1; j <= n_; ++j) {
      ia_(j, account::kExports) = w_(j, 4);
      ia_(j, account::kImports) = w_(j, 5);
      for (int c = 6; c <= 9; ++c) ia_(j, 4 + c) = w_(j, c);
      for (int c = 2; c <= 9; ++c) bf_(j, 3 * n_ + 5 + c) = w_(j, c);
    }
    if (!ReadScratch("CFT.SQR", rows, cols, w_)) return false;
    if (rows < n_ || cols != n_) return Stop("Inconsistent dimensions of the scratch file CFT.SQR");
    for (int j = 1; j <= n_; ++j)
      for (int c = 1; c <= n_; ++c) bf_(j, 2 * n_ + 6 + c) = w_(j, c);
    // The column count of PCE.SQR fixes c_, the number of consumer goods.
    if (!ReadScratch("PCE.SQR", rows, c_, w_)) return false;
    // Consumer good k is column n + k, before the capital goods at 2n + 1.
    if (c_ > n_)
      return Stop("There are more consumer goods (" + std::to_string(c_) + ") than industries (" +
                  std::to_string(n_) + "). Aggregate the consumer goods to at most as many as industries.");
    if (rows < n_ || goodCount_ != c_) return Stop("Inconsistent dimensions of the scratch files PCE.SQR and PCENAMES.SCR");
    for (int j = 1; j <= n_; ++j)
      for (int c = 1; c <= c_; ++c) bf_(j, n_ + 6 + c) = w_(j, c);
    return true;
  }

  /// Consumption and replacement take what output leaves after intermediate use, trade and
  /// the other final uses.
  bool BalanceRows() {
    // Starts from the duties set in TradeTaxes: foreign saving becomes -(duties + exports +
    // imports), with imports negative.
    for (int j = 1; j <= n_; ++j) foreignSaving_ += ia_(j, account::kExports) + ia_(j, account::kImports);
    foreignSaving_ = -foreignSaving_;
    errors_.clear();
    for (int j = 1; j <= n_; ++j) {
      const double p = FlowSum(j, n_ + 7, 3 * n_ + 6);
      // Imports are negative, so subtracting them adds supply. Example: p = 80 and left = 100
      // scale every consumption and replacement flow of the good by 1.25. Opposite signs, beyond a
      // 0.001 tolerance on the product, are an error; p = 0 leaves the flows as they are.
      const double left = ia_(j, account::kGrossOutput) - ia_(j, account::kIntermediateUse) -
                          ia_(j, account::kExports) - ia_(j, account::kImports) - bf_(j, 3 * n_ + 7) -
                          bf_(j, 3 * n_ + 8) - FlowSum(j, 3 * n_ + 11, 3 * n_ + 14);
      if (p * left < -0.001) AddError(industryNames_(j) + " gross output inconsistent with final demand.");
      if (p != 0)
        for (int c = n_ + 7; c <= 3 * n_ + 6; ++c) bf_(j, c) *= left / p;
    }
    if (!StopOnErrors()) return false;
    for (int j = 1; j <= n_; ++j) {
      bf_(j, 4) = ia_(j, account::kGrossOutput);
      bf_(j, 5) = ia_(j, account::kExports);
      bf_(j, 6) = ia_(j, account::kImports);
      // Takes off the federal export-tax item 5 and the federal and state taxes in the exports
      // column 3n + 9.
      foreignSaving_ -= ft_(j, 5) + ft_(j, 3 * n_ + 9) + st_(j, 3 * n_ + 9);
      for (int i = 1; i <= n_; ++i) bf_(j, 6 + i) = gc_(j, i);
    }
    return true;
  }

  bool CompositeGoods() {
    // Row 0 of bf_ becomes the column total: each composite good's value before taxes, its level.
    for (int c = n_ + 7; c <= 3 * n_ + 14; ++c) {
      bf_(0, c) = 0;
      for (int j = 1; j <= n_; ++j) bf_(0, c) += bf_(j, c);
    }
    for (int g = n_ + 1; g <= 3 * n_ + 8; ++g) {
      const int c = g + 6;
      const double level = bf_(0, c);
      gc_(tr_, g) = level;
      // Coefficients are flows over level, so row 0 becomes the purchaser price. Example: level
      // 100 with 5 of taxes gives gc_(0, g) = 1.05. A zero level leaves the column's coefficients
      // unset.
      bf_(0, c) = level + ft_(0, c) + st_(0, c);
      if (level != 0)
        for (int j = 0; j <= n_; ++j) gc_(j, g) = bf_(j, c) / level;
      ft_(0, c) = st_(0, c) = 0;
    }
    // Good 3n + 1 is flow column 3n + 7, FD.SQR column 2. Its price divides capital, saving and
    // inventories later, so it must be positive.
    savingPrice_ = gc_(0, 3 * n_ + 1);
    if (savingPrice_ <= 0) return Stop("The price of the savings good is" + Str(savingPrice_));
    return true;
  }

  // FAMEX.AGG holds c_ consumer rows, then saving and two income-tax rows; its column count fixes
  // h_.
  bool Households() {
    int rows = 0;
    if (!ReadScratch("FAMEX.AGG", rows, h_, w_)) return false;
    if (rows != c_ + 3) return Stop("Incompatible PCE and FAMEX categories.");
    if (householdCount_ != h_) return Stop("Inconsistent dimensions of the scratch files FAMEX.AGG and HHNAMES.SCR");
    cd_.Redim(c_ + 3, h_ + 1);
    errors_.clear();
    for (int k = 1; k <= c_; ++k) {
      double q = 0;
      // Purchaser price from CompositeGoods. Example: spending 30 and 10 at price 2 gives q = 20;
      // a level of 50 scales them by 2.5 to 75 and 25, whose quantities at price 2 add to 50. A
      // negative entry leaves its cell unset and is reported.
      const double price = gc_(0, n_ + k);
      for (int h = 1; h <= h_; ++h) {
        if (w_(k, h) >= 0) cd_(k, h) = w_(k, h);
        else AddError(householdNames_(h) + " demands negative " + goodNames_(k));
        if (price != 0) q += cd_(k, h) / price;
      }
      if (q <= 0) {
        AddError("Negative consumption of " + goodNames_(k));
        continue;
      }
      // Household budgets are scaled to the consumption of the good in the use table.
      for (int h = 1; h <= h_; ++h) cd_(k, h) *= gc_(tr_, n_ + k) / q;
    }
    if (!StopOnErrors()) return false;
    double saving = 0;
    for (int h = 1; h <= h_; ++h) saving += w_(c_ + 1, h);
    if (saving <= 0) return Stop("Total saving by residents in file FAMEX.AGG is" + Str(saving));
    incomeTax_[0] = incomeTax_[1] = 0;
    for (int h = 1; h <= h_; ++h) {
      // Households share by their FAMEX saving the value of the saving good less foreign saving.
      // Example: level 100 at price 1.1 with foreign saving -10 gives 120; a household holding 30
      // of a total of 60 gets 60.
      cd_(c_ + 1, h) = (gc_(tr_, 3 * n_ + 1) * savingPrice_ - foreignSaving_) / saving * w_(c_ + 1, h);
      cd_(c_ + 2, h) = w_(c_ + 2, h);
      cd_(c_ + 3, h) = w_(c_ + 3, h);
      incomeTax_[0] += cd_(c_ + 2, h);
      incomeTax_[1] += cd_(c_ + 3, h);
    }
    return true;
  }

  bool IncomesAndImports() {
    for (int j = 1; j <= n_; ++j) {
      // Good j's replacement capital is good 2n + j; its value is level times price. Capital
      // income then loses that depreciation and the item 2 taxes.
      ia_(j, account::kCapitalConsumption) = gc_(tr_, 2 * n_ + j) * gc_(0, 2 * n_ + j);
      ia_(j, account::kCapital) -= ia_(j, account::kCapitalConsumption) + ft_(j, 2) + st_(j, 2);
      ia_(j, account::kLabor) -= ft_(j, 1) + st_(j, 1);
      bf_(j, 1) = ia_(j, account::kLabor);
      bf_(j, 2) = bf_(j, 3) = ia_(j, account::kCapital);
    }
    for (int k = 1; k <= 4; ++k) {
      // Goods 3n + 5..3n + 8 are the four government columns, flow columns 3n + 11..3n + 14,
      // valued at purchaser prices.
      const int g = 3 * n_ + 4 + k;
      gd_[k - 1] = gc_(tr_, g) * gc_(0, g);
    }
    errors_.clear();
    for (int j = 1; j <= n_; ++j) {
      const double imports = -ia_(j, account::kImports), importedInputs = iic_(j, 0);
      // Column 0 switches from total imported inputs to imports for final use. IncomesAndImports
      // only reports here; StopOnErrors then shows them together.
      iic_(j, 0) = imports - importedInputs;  // imports for final use
      // A good imported for intermediate use only leaves rounding noise here, not an error:
      // a difference within one unit of the figures' last decimal is taken as none.
      if (std::fabs(iic_(j, 0)) <= RoundingOf(imports, importedInputs)) iic_(j, 0) = 0;
      if (iic_(j, 0) < 0) AddError(NegativeImportsText(j, imports, importedInputs));
      // All final uses except the exports and imports columns, 3n + 9 and 3n + 10.
      double domestic = FlowSum(j, n_ + 7, 3 * n_ + 14) - bf_(j, 3 * n_ + 9) - bf_(j, 3 * n_ + 10);
      importShare_(j) = domestic != 0 ? iic_(j, 0) / domestic : 0;
    }
    return StopOnErrors();
  }

  /// The share of imports in all domestic use of good j, which the calibrated Armington
  /// function reproduces at benchmark prices and the model applies to every user alike: 0
  /// for the rest-of-world industry (its imports follow a function of their own), 1 for a
  /// good made nowhere at home.
  double ArmingtonImportShare(int j) const {
    // Example: output 100, exports 20 and imports 30 give domestic use 110 and a share of 30/110,
    // about 0.27.
    if (j == restOfWorld_) return 0;
    const double output = ia_(j, account::kGrossOutput);
    if (output == 0) return 1;
    const double imports = -ia_(j, account::kImports);
    const double domesticUse = output - ia_(j, account::kExports) + imports;
    return domesticUse != 0 ? imports / domesticUse : 0;
  }

  /// Tax revenues become rates on their bases; under the origin principle a government does
  /// not tax the imported share of a flow. That share is the one the model's
  /// accounts use for every buyer, so that the benchmark is an equilibrium of the model.
  bool TaxRates() {
    // A missing border digit counts as 0, so the government taxes the whole flow. Columns 1..6 and
    // exports always use the whole flow.
    if (!ReadTaxSystemCode(s_)) return Stop("Can't read " + s_.workspace.DataFolder + "INDIRECT.TAX");
    const std::string& code = s_.model.TaxSystemCode;
    const double border[2] = {static_cast<double>(TaxCodeDigit(code, 0, TaxCodeField::Border).value_or(0)),
                              static_cast<double>(TaxCodeDigit(code, 1, TaxCodeField::Border).value_or(0))};
    const int t = 3 * n_ + 14, exportItem = 3 * n_ + 9;
    for (int j = 1; j <= n_; ++j) {
      const double importShare = ArmingtonImportShare(j);
      for (int c = 1; c <= t; ++c) {
        const double x = bf_(j, c);
        for (int g = 0; g <= 1; ++g) {
          Matrix& rates = g == 0 ? ft_ : st_;
          double base = x;
          // Example: flow 100, import share 0.2 and border digit 1 give base 80, so revenue 4
          // becomes rate 0.05; with digit 0 the base stays 100.
          if (c >= 7 && c != exportItem) base = x * (1 - importShare * border[g]);
          // Revenue on a flow that does not exist cannot become a rate.
          if (base == 0 && rates(j, c) != 0)
            return Stop("Unexpected revenue on a zero base in " + std::string(g == 0 ? "Federal" : "State/Local") +
                        " (" + std::to_string(j) + "," + std::to_string(c) + ")");
          if (base != 0) rates(j, c) /= base;
        }
      }
      // Item 6 is duties over imports, which carry a negative sign. Example: 3 on -30 gives -0.1,
      // flipped to 0.1.
      ft_(j, 6) = -ft_(j, 6);
      st_(j, 6) = -st_(j, 6);
    }
    return true;
  }

  bool InputCoefficients() {
    for (int i = 1; i <= n_; ++i) {
      // Capital becomes a quantity at the saving good's price.
      ia_(i, account::kCapital) /= savingPrice_;
      const double y = ia_(i, account::kGrossOutput);
      for (int j = 1; j <= n_; ++j) {
        // Domestic and imported use per unit of the user's output; zero output gives 0.
        dic_(j, i) = y != 0 ? (gc_(j, i) - iic_(j, i)) / y : 0;
        iic_(j, i) = y != 0 ? iic_(j, i) / y : 0;
      }
    }
    // A good without domestic output is wholly imported.
    for (int i = 1; i <= n_; ++i) {
      if (ia_(i, account::kGrossOutput) != 0) continue;
      for (int j = 1; j <= n_; ++j) {
        iic_(i, j) += dic_(i, j);
        dic_(i, j) = 0;
      }
    }
    return true;
  }

  bool Endowments() {
    // Inventory capital, as a quantity of the saving good, is taken out of the industries' capital
    // before households share it.
    inventoryCapital_ = gc_(0, 3 * n_ + 2) * gc_(tr_, 3 * n_ + 2) / savingPrice_;
    double labor = 0, capital = -inventoryCapital_;
    for (int j = 1; j <= n_; ++j) {
      labor += ia_(j, account::kLabor);
      capital += ia_(j, account::kCapital);
    }
    int rows = 0, cols = 0;
    if (!ReadScratch("ENDOW.AGG", rows, cols, w_)) return false;
    if (rows < 6 || cols != h_) return Stop("Inconsistent dimensions of the scratch file ENDOW.AGG");
    double earned = 0, worth = 0;
    for (int h = 1; h <= h_; ++h) {
      earned += w_(4, h);
      worth += w_(1, h);
    }
    if (earned <= 0) return Stop("in ENDOW file: Zero earned income");
    if (worth <= 0) return Stop("in ENDOW file: Zero net worth");
    laborSupply_.Redim(h_);
    laborEndowment_.Redim(h_);
    capitalEndowment_.Redim(h_);
    extra_.Redim(1, h_);
    errors_.clear();
    errorCount_ = 0;
    // These errors are only collected. Endowments returns true, and NationalAccounts adds to the
    // same list and count before stopping, so errors_ must not be cleared between the two steps.
    const auto problem = [this](const std::string& line) {
      AddError(line);
      ++errorCount_;
    };
    for (int h = 1; h <= h_; ++h) {
      const std::string& name = householdNames_(h);
      extra_(0, h) = w_(5, h);
      extra_(1, h) = w_(6, h);
      // Labor and capital go to households in proportion to ENDOW rows 4 and 1. Example for the
      // endowment: supply 10 with rows 2 and 3 at 40 and 60 gives 10 × 52 × 60 / 40 = 780, so
      // leisure is 770.
      laborSupply_(h) = w_(4, h) * labor / earned;
      if (laborSupply_(h) <= 0) problem(name + " does not earn.");
      if (w_(2, h) <= 0) problem(name + " does not work.");
      else laborEndowment_(h) = laborSupply_(h) * 52 * w_(3, h) / w_(2, h);
      // Hours of time below the hours worked leave negative leisure, which no utility
      // function can value; a household that does not work is reported as such already.
      if (w_(2, h) > 0 && laborEndowment_(h) - laborSupply_(h) <= 0) problem(name + " has no leisure.");
      capitalEndowment_(h) = w_(1, h) * capital / worth;
      if (cd_(c_ + 1, h) <= 0) problem(name + " does not save.");
    }
    return true;
  }

  bool NationalAccounts() {
    // Income is indirect revenue (income taxes not yet added) plus labor and capital net of
    // depreciation. cd_ still holds values here, since ToQuantities converts them afterwards.
    double income = achieved_[0] + achieved_[1], depreciation = 0;
    for (int j = 1; j <= n_; ++j) {
      const std::string& name = industryNames_(j);
      if (j != restOfWorld_) {
        if (ia_(j, account::kLabor) < 0) AddError(name + " labor input < 0."), ++errorCount_;
        if (ia_(j, account::kCapital) < 0) AddError(name + " capital input < 0."), ++errorCount_;
        if (ia_(j, account::kGrossOutput) - ia_(j, account::kExports) - ia_(j, account::kImports) < 0)
          AddError("Exports by " + name + " exceed total supply."), ++errorCount_;
      }
      income += ia_(j, account::kLabor) + ia_(j, account::kCapital) * savingPrice_;
      depreciation += ia_(j, account::kCapitalConsumption);
    }
    gnp_ = income + depreciation;
    double spending = inventoryCapital_ * savingPrice_;
    for (int h = 1; h <= h_; ++h)
      for (int k = 1; k <= c_ + 1; ++k) spending += cd_(k, h);
    for (double g : gd_) spending += g;
    // Tolerance is one ten-thousandth of GNP: 50000 allows 5. The message adds depreciation to
    // spending so it compares gross figures.
    if (std::fabs(spending - income) > gnp_ / 10000) {
      AddError(Str(spending + depreciation) + (restOfWorld_ < 1 ? " = GDE <> GDP =" : " = GNE <> GNP =") + Str(gnp_));
      ++errorCount_;
    }
    if (errorCount_ >= 1)
      return Stop("There are" + Str(errorCount_) + " errors in the data." + kCR + errors_);
    return true;
  }

  bool ToQuantities() {
    for (int j = 1; j <= n_; ++j) {
      const double capital = ia_(j, account::kCapital);
      // Replacement capital per unit of capital; zero capital gives 0.
      ia_(j, account::kReplacementPerCapital) = capital != 0 ? gc_(tr_, 2 * n_ + j) / capital : 0;
    }
    for (int h = 1; h <= h_; ++h) {
      for (int k = 1; k <= c_; ++k)
        if (gc_(0, n_ + k) != 0) cd_(k, h) /= gc_(0, n_ + k);
      cd_(c_ + 1, h) /= savingPrice_;
    }
    for (int k = 1; k <= 4; ++k)
      if (gc_(0, 3 * n_ + 4 + k) != 0) gd_[k - 1] /= gc_(0, 3 * n_ + 4 + k);
    for (int j = 1; j <= n_; ++j) {
      ia_(j, account::kPersonalConsumption) = FlowSum(j, n_ + 7, n_ + 6 + c_);
      ia_(j, account::kCapitalConsumption) = FlowSum(j, 2 * n_ + 7, 3 * n_ + 6);
      ia_(j, account::kSaving) = bf_(j, 3 * n_ + 7) + bf_(j, 3 * n_ + 8);
      for (int t = 0; t <= 3; ++t) ia_(j, account::kDefense + t) = bf_(j, 3 * n_ + 11 + t);
      double total = 0;
      // Relies on the account constants from kPersonalConsumption to kOtherStateLocal being
      // contiguous.
      for (int col = account::kPersonalConsumption; col <= account::kOtherStateLocal; ++col) total += ia_(j, col);
      ia_(j, account::kTotalFinalDemand) = total;
    }
    foreignSaving_ /= savingPrice_;
    for (int g = 0; g <= 1; ++g) achieved_[g] += incomeTax_[g];
    return true;
  }

  /// The store gets the benchmark in the model's own layout (levels in row n + 1).
  bool FillStore() {
    // Trade industry, rest-of-world industry and tax code are copied out first, since assigning a
    // fresh ModelStore clears them.
    ModelStore& m = s_.model;
    const int trade = trade_, restOfWorld = restOfWorld_;
    const std::string code = m.TaxSystemCode;
    m = ModelStore();
    m.NumIndustries = n_;
    m.NumConsumerGoods = c_;
    m.NumHouseholds = h_;
    if (!AllocateModel(m, s_.ui)) return false;
    for (int i = 1; i <= n_; ++i) m.IndustryName(i) = industryNames_(i);
    for (int k = 1; k <= c_; ++k) m.ConsumerGoodName(k) = goodNames_(k);
    m.AgentName(0) = kInventoriesName;
    // A lone household is named "All households" instead of its file name.
    for (int h = 1; h <= h_; ++h) m.AgentName(h) = h_ == 1 ? "All households" : householdNames_(h);
    m.AgentName(h_ + 1) = "Federal Govt.";
    m.AgentName(h_ + 2) = "State and Local";
    for (int c = n_ + 1; c <= m.NumGoodColumns; ++c) {
      for (int j = 0; j <= n_; ++j) m.GoodCoefficients(j, c) = gc_(j, c);
      // Levels go to the store's TotalRow, which takes the place of gc_'s row n + 4.
      m.GoodCoefficients(m.TotalRow, c) = gc_(tr_, c);
    }
    for (int i = 0; i <= n_; ++i) {
      for (int col = 1; col <= account::kLast; ++col) m.IndustryAccounts(i, col) = ia_(i, col);
      for (int k = 1; k <= m.NumTaxItems; ++k) {
        m.FederalTaxRates(i, k) = ft_(i, k);
        m.StateTaxRates(i, k) = st_(i, k);
      }
      for (int j = 1; j <= n_; ++j) {
        // Row 0 of both coefficient tables is zero in the store.
        m.DomesticInputCoef(i, j) = i == 0 ? 0 : dic_(i, j);
        m.ImportedInputCoef(i, j) = i == 0 ? 0 : iic_(i, j);
      }
      m.ImportShare(i) = importShare_(i);
    }
    for (int k = 1; k <= c_ + 3; ++k)
      for (int h = 1; h <= h_; ++h) m.ConsumerDemand(k, h) = cd_(k, h);
    // The first two government demands go to column 1 and the last two to column 2.
    m.GovernmentDemand(1, 1) = gd_[0];
    m.GovernmentDemand(2, 1) = gd_[1];
    m.GovernmentDemand(3, 2) = gd_[2];
    m.GovernmentDemand(4, 2) = gd_[3];
    m.CapitalEndowment(0) = inventoryCapital_;
    for (int h = 1; h <= h_; ++h) {
      m.LaborSupply(h) = laborSupply_(h);
      m.LaborEndowment(h) = laborEndowment_(h);
      m.Leisure(h) = laborEndowment_(h) - laborSupply_(h);
      m.CapitalEndowment(h) = capitalEndowment_(h);
      m.EndowmentExtra(0, h) = extra_(0, h);
      m.EndowmentExtra(1, h) = extra_(1, h);
    }
    for (int g = 0; g <= 1; ++g) {
      m.AchievedRevenue(g) = achieved_[g];
      m.IncomeTaxRevenue(g) = incomeTax_[g];
    }
    m.ForeignSaving = foreignSaving_;
    m.BenchmarkGNP = gnp_;
    m.ComputedGNE = gnp_;
    m.TradeIndustry = trade;
    m.RestOfWorldIndustry = restOfWorld;
    m.TaxSystemCode = code;
    // Called after the restored code is set, so the border adjustment follows it.
    SetBorderAdjustmentFromCode(m);
    m.SavingGoodPrice = savingPrice_;
    return true;
  }

  Session& s_;
  const bool kill_;
  // n_ comes from USE.SQR, c_ from PCE.SQR and h_ from FAMEX.AGG; tr_ = n + 4 is the level row of
  // gc_.
  int n_ = 0, c_ = 0, h_ = 0, tr_ = 0, trade_ = 0, restOfWorld_ = 0;
  int industryCount_ = 0, goodCount_ = 0, householdCount_ = 0, errorCount_ = 0;
  NameList industryNames_, goodNames_, householdNames_;
  // w_ is overwritten by every read, so its contents are valid only until the next ReadScratch.
  Matrix w_, gc_, ft_, st_, bf_, ia_, dic_, iic_, cd_, extra_;
  Vector importShare_, laborSupply_, laborEndowment_, capitalEndowment_;
  double gd_[4] = {0, 0, 0, 0};
  double achieved_[2] = {0, 0}, incomeTax_[2] = {0, 0};
  // foreignSaving_ goes through stages: duties in TradeTaxes, then the full value from
  // BalanceRows, then a quantity in ToQuantities.
  double foreignSaving_ = 0, savingPrice_ = 0, inventoryCapital_ = 0, gnp_ = 0;
  std::string errors_;
};

}  // namespace

// One PreCalibrator per call. With killScratchFiles, the files read before a failing step are
// already deleted.
bool PreCalibrate(Session& session, bool killScratchFiles) {
  if (PreCalibrator(session, killScratchFiles).Run()) return true;
  return false;
}

}  // namespace parvane
