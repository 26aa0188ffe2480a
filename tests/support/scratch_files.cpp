/*
 * Writes the names files and data tables that pre-calibration reads, taken from the model a
 * Session already holds, so a test can compare pre-calibration's result with that model.
 * ScratchWriter keeps a copy of the model and recomputes its composite levels in the constructor.
 * Run then writes each group of files in turn through WriteNamesFile and WriteDataMatrix. A failed
 * ASSERT returns only from the function it is in, so later files are still written.
 */
#include "support/scratch_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/accounts.h"
#include "model/benchmark_files.h"
#include "support/temp_folder.h"

namespace parvane::testing {

namespace {

class ScratchWriter {
 public:
  // levels_ is a copy of the model on which replacement and final-demand levels are updated, so
  // the session's model is read but never changed.
  explicit ScratchWriter(Session& s) : s_(s), m_(s.model), n_(m_.NumIndustries), levels_(s.model) {
    UpdateReplacementLevels(levels_);
    UpdateFinalDemandLevels(levels_);
  }

  void Run() {
    Names();
    UseTables();
    Margins();
    FinalUses();
    Households();
    // This file is written directly into the data folder, not through Write, so the factor of 1000
    // does not apply to it.
    WriteFileBytes(s_.workspace.DataFolder + "INDIRECT.TAX", "F 2F 0F 3S 2S 0S 3\r\n");
  }

 private:
  double X(int i) const { return m_.IndustryAccounts(i, account::kGrossOutput); }
  // Row 0 of GoodCoefficients serves as each composite column's price in every value below.
  double PC(int c) const { return m_.GoodCoefficients(0, c); }
  double Ps() const { return PC(m_.FixedInvestmentColumn); }
  // Intermediate use of good j by industry i, domestic plus imported, in value: the coefficient
  // per unit of output times gross output.
  double Use(int j, int i) const { return (m_.DomesticInputCoef(j, i) + m_.ImportedInputCoef(j, i)) * X(i); }

  /// Level of composite column c at the benchmark, as the equilibrium accounts compute it.
  double Level(int c) const { return levels_.GoodCoefficients(levels_.TotalRow, c); }
  double Flow(int j, int c) const { return m_.GoodCoefficients(j, c) * Level(c); }
  /// Revenue of government g from good j in composite column c.
  double Tax(int g, int j, int c) const {
    // Rate columns are offset by 6 from composite columns: composite column c reads rate column c
    // + 6, just as intermediate use by industry i reads 6 + i.
    return Flow(j, c) * (g == 0 ? m_.FederalTaxRates : m_.StateTaxRates)(j, c + 6);
  }
  double FinalUseTaxes(int j) const {
    double tax = 0;
    // The final-use columns start after the first n_: consumer goods from n_+1, the per-industry
    // columns from 2*n_+1 and the final-demand columns from 3*n_+1, each taxed by both
    // governments.
    for (int c = n_ + 1; c <= m_.NumGoodColumns; ++c) tax += Tax(0, j, c) + Tax(1, j, c);
    return tax;
  }

  void Write(const char* name, int rows, int cols, const std::function<double(int, int)>& value) {
    Matrix out(rows, cols);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) out(r, c) = 1000 * value(r, c);
    ASSERT_TRUE(WriteDataMatrix(s_, s_.workspace.ScratchFolder + name, "test", rows, cols, out));
  }

  void Names() {
    ASSERT_TRUE(WriteNamesFile(s_, "Aggregation Error", "INDNAMES.SCR", n_, m_.IndustryName));
    ASSERT_TRUE(WriteNamesFile(s_, "Aggregation Error", "PCENAMES.SCR", m_.NumConsumerGoods, m_.ConsumerGoodName));
    ASSERT_TRUE(WriteNamesFile(s_, "Aggregation Error", "HHNAMES.SCR", m_.NumHouseholds, m_.AgentName));
  }

  void UseTables() {
    Write("IMPORTS.SQR", n_, n_, [&](int j, int i) { return m_.ImportedInputCoef(j, i) * X(i); });
    // Rows 1..n_ are intermediate uses. Row n_+1 is labor gross of both labor taxes, row n_+2 is
    // indirect business taxes, and row n_+3 is capital income gross of both capital taxes plus the
    // value of composite column 2*n_+i.
    Write("USE.SQR", n_ + 3, n_, [&](int r, int i) {
      if (r <= n_) return Use(r, i);
      const double labor = m_.IndustryAccounts(i, account::kLabor);
      // Capital is valued at Ps, the price of the fixed-investment column.
      const double capitalIncome = m_.IndustryAccounts(i, account::kCapital) * Ps();
      if (r == n_ + 1) return labor * (1 + m_.FederalTaxRates(i, tax_item::kLabor) + m_.StateTaxRates(i, tax_item::kLabor));
      if (r == n_ + 3)
        return capitalIncome * (1 + m_.FederalTaxRates(i, tax_item::kCapital) + m_.StateTaxRates(i, tax_item::kCapital)) +
               Level(2 * n_ + i) * PC(2 * n_ + i);
      // Indirect business taxes: property and output taxes, the taxes on the industry's
      // inputs, those on the final uses of its good, and at the trade sector duties and
      // export taxes.
      double taxes = capitalIncome * m_.StateTaxRates(i, tax_item::kProperty) + m_.StateTaxRates(i, tax_item::kOutput) * X(i) + FinalUseTaxes(i);
      for (int j = 1; j <= n_; ++j) taxes += Use(j, i) * (m_.FederalTaxRates(j, 6 + i) + m_.StateTaxRates(j, 6 + i));
      // Duties and export taxes of every industry are charged to the trade sector's column only.
      if (i == m_.TradeIndustry)
        for (int j = 1; j <= n_; ++j)
          taxes += m_.IndustryAccounts(j, account::kFederalImportDuties) + m_.IndustryAccounts(j, account::kFederalExportTaxes);
      return taxes;
    });
    // Rows 1 to 5 split the factor taxes by government and base, row 6 repeats the column-2*n_+i
    // value added in USE.SQR's last row, and row 7 stays zero.
    Write("TAXES.AGG", 7, n_, [&](int r, int i) {
      const double labor = m_.IndustryAccounts(i, account::kLabor);
      const double capitalIncome = m_.IndustryAccounts(i, account::kCapital) * Ps();
      switch (r) {
        case 1: return labor * m_.FederalTaxRates(i, tax_item::kLabor);
        case 2: return labor * m_.StateTaxRates(i, tax_item::kLabor);
        case 3: return capitalIncome * m_.FederalTaxRates(i, tax_item::kCapital);
        case 4: return capitalIncome * m_.StateTaxRates(i, tax_item::kCapital);
        case 5: return capitalIncome * m_.StateTaxRates(i, tax_item::kProperty);
        case 6: return Level(2 * n_ + i) * PC(2 * n_ + i);
        default: return 0.0;
      }
    });
  }

  void Margins() {
    // Margin columns k = 1..4 read account columns 16..19.
    Write("MARGINS.SQR", n_, 4, [&](int j, int k) { return m_.IndustryAccounts(j, 15 + k); });
    // pair writes a federal table and a state table with one layout. column maps each table column
    // to a composite column; a negative value -i means intermediate use by industry i, and 0 means
    // an all-zero column.
    const auto pair = [&](const char* federal, const char* state, int cols, const std::function<int(int)>& column) {
      for (int g = 0; g <= 1; ++g)
        Write(g == 0 ? federal : state, n_, cols, [&, g](int j, int k) {
          const int c = column(k);
          if (c == 0) return 0.0;
          if (c < 0) {  // intermediate use by industry -c
            const int i = -c;
            return Use(j, i) * (g == 0 ? m_.FederalTaxRates : m_.StateTaxRates)(j, 6 + i);
          }
          return Tax(g, j, c);
        });
    };
    pair("USETAXF.SQR", "USETAXS.SQR", n_, [](int i) { return -i; });
    pair("PCETAXF.SQR", "PCETAXS.SQR", m_.NumConsumerGoods, [&](int k) { return n_ + k; });
    pair("CFTTAXF.SQR", "CFTTAXS.SQR", n_, [&](int i) { return 2 * n_ + i; });
    // Final-demand columns: 2 fixed investment, 3 inventory change, 6..9 public goods.
    pair("FDTAXF.SQR", "FDTAXS.SQR", 9, [&](int f) { return f == 2 || f == 3 || f >= 6 ? 3 * n_ + f - 1 : 0; });
  }

  void FinalUses() {
    // Columns 1, 4 and 5 come straight from the industry accounts. The others are flows of the
    // same composite columns that FDTAXF.SQR and FDTAXS.SQR tax.
    Write("FD.SQR", n_, 9, [&](int j, int f) {
      switch (f) {
        case 4: return m_.IndustryAccounts(j, account::kExports);
        case 5: return m_.IndustryAccounts(j, account::kImports);
        case 1: return m_.IndustryAccounts(j, account::kPersonalConsumption);
        default: return f == 2 || f == 3 || f >= 6 ? Flow(j, 3 * n_ + f - 1) : 0.0;
      }
    });
    Write("CFT.SQR", n_, n_, [&](int j, int i) { return Flow(j, 2 * n_ + i); });
    Write("PCE.SQR", n_, m_.NumConsumerGoods, [&](int j, int k) { return Flow(j, n_ + k); });
  }

  void Households() {
    const int c = m_.NumConsumerGoods, h = m_.NumHouseholds;
    // Rows 1..c are consumer spending at consumer-good prices, row c+1 is saving valued at Ps, and
    // rows c+2 and c+3 are written as stored.
    Write("FAMEX.AGG", c + 3, h, [&](int k, int a) {
      if (k <= c) return m_.ConsumerDemand(k, a) * PC(n_ + k);
      if (k == c + 1) return m_.ConsumerDemand(c + 1, a) * Ps();
      return m_.ConsumerDemand(k, a);
    });
    Write("ENDOW.AGG", 6, h, [&](int r, int a) {
      switch (r) {
        case 1: return m_.CapitalEndowment(a);
        // Every household gets the same row-2 value. Row 3 divides the labor endowment by labor
        // supply, and rows 5 and above 6 stay zero.
        case 2: return 52.0;
        case 3: return m_.LaborEndowment(a) / m_.LaborSupply(a);
        case 4: return m_.LaborSupply(a);
        case 6: return m_.EndowmentExtra(1, a);
        default: return 0.0;
      }
    });
  }

  Session& s_;
  const ModelStore& m_;
  const int n_;
  ModelStore levels_;
};

}  // namespace

// A new writer is made on each call, so the levels are recomputed from the session's model as it
// is at that moment.
void WriteScratchFilesFor(Session& session) { ScratchWriter(session).Run(); }

}  // namespace parvane::testing
