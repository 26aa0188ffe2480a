#pragma once
// The record layouts of model and data files, defined once and walked by a reader or a
// writer, so that what is written is by construction what is read back.
//
// A layout function calls `io.Values({...})` for each value line and `io.Text(s)` for each
// text line. The reader takes numbers field by field regardless of line breaks (as the files
// have always been read); the writer puts each call on its own line.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/text_file.h"
#include "model/model_store.h"

namespace parvane::layout {

/// One field of a value line: a real, or a whole number with its allowed range.
struct Field {
  Field(double& x) : real(&x) {}  // NOLINT(google-explicit-constructor): keeps layouts terse
  Field(std::int16_t& x, int lo, int hi, const char* what) : small(&x), lo(lo), hi(hi), what(what) {}
  Field(int& x, int lo, int hi, const char* what) : whole(&x), lo(lo), hi(hi), what(what) {}

  double* real = nullptr;
  std::int16_t* small = nullptr;
  int* whole = nullptr;
  int lo = 0, hi = 0;
  const char* what = "";
};

class Reader {
 public:
  explicit Reader(ValueReader& in) : in_(in) {}
  void Values(std::initializer_list<Field> fields);
  void Text(std::string& text) { text = in_.Line(); }

 private:
  ValueReader& in_;
};

class Writer {
 public:
  explicit Writer(SafeFileWriter& out) : out_(out) {}
  /// Straight into the file's buffer, inline: a large model's files have some 100,000 lines.
  void Values(std::initializer_list<Field> fields) {
    out_.BeginLine();
    bool first = true;
    for (const Field& f : fields) {
      if (!first) out_.PutComma();
      first = false;
      if (f.real) out_.PutNumber(*f.real);
      else out_.PutWhole(f.small ? *f.small : *f.whole);
    }
    out_.EndLine();
  }
  /// A value line of numbers that are not store fields (a header).
  void Numbers(std::initializer_list<double> values) { out_.Values(values); }
  /// Line breaks inside a text would shift every later record, so they become blanks.
  void Text(const std::string& text);

 private:
  SafeFileWriter& out_;
  std::string line_;
};

/// Model file from the agent blocks to the end (after the header line).
template <typename Io>
void ModelBody(Io& io, ModelStore& m) {
  const int h = m.NumHouseholds, k = m.NumAgentGoods, t = m.NumTaxItems;
  for (int a = 0; a <= m.NumAgents; ++a) {
    io.Values({m.SubBeta(a), m.BaseUtility(a), m.DisposableIncome(a), m.BaseFullIncome(a),
               m.BaseGoodsLeisureUtility(a), m.BaseGoodsLeisureIncome(a)});
    for (int good = 1; good <= k + 2; ++good) io.Values({m.AgentUtilityShares(good, a)});
    io.Values({m.TransferShares(0, a)});
    io.Values({m.TransferShares(1, a)});
    if (a <= h)
      io.Values({m.Beta(a), m.Omega(a), m.MarginalTaxRate(0, a), m.MarginalTaxRate(1, a),
                 m.TaxIntercept(0, a), m.TaxIntercept(1, a)});
  }
  for (int i = 1; i <= m.NumIndustries; ++i) {
    io.Values({m.WorldPrice(i), m.ExportElasticity(i), m.ExportScale(i), m.Sigma(i), m.Delta(i),
               m.Phi(i), Field(m.NoValueAdded(i), 0, m.NumIndustries, "a no-value-added mark"),
               m.ExportPriceFactor(i)});
    for (int p = 0; p <= 2; ++p) io.Values({m.ArmingtonParams(i, p)});
  }
  for (int g = 0; g <= 1; ++g)
    for (int c = 0; c <= 11; ++c) io.Values({m.IncomeTaxFunction(g, c)});
  for (int g = 0; g <= 1; ++g)
    for (int item = 1; item <= t + 1; ++item)
      io.Values({Field(m.EndogenousTaxFlags(g, item), 0, 1, "an instrument flag")});
}

/// Data file from the household endowments to the revenue line (after the dimensions,
/// before the folder trailer).
template <typename Io>
void DataBody(Io& io, ModelStore& m) {
  const int n = m.NumIndustries, c = m.NumConsumerGoods, h = m.NumHouseholds;
  for (int hh = 0; hh <= h; ++hh) {
    io.Values({m.LaborSupply(hh), m.LaborEndowment(hh), m.Leisure(hh), m.CapitalEndowment(hh)});
    io.Values({m.EndowmentExtra(0, hh)});
    io.Values({m.EndowmentExtra(1, hh)});
  }
  for (int i = 1; i <= n; ++i) io.Text(m.IndustryName(i));
  for (int k = 1; k <= c; ++k) io.Text(m.ConsumerGoodName(k));
  for (int a = 0; a <= m.NumAgents; ++a) io.Text(m.AgentName(a));
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) io.Values({m.DomesticInputCoef(i, j), m.ImportedInputCoef(i, j)});
    for (int col = 1; col <= account::kLast; ++col) io.Values({m.IndustryAccounts(i, col)});
    for (int col = n + 1; col <= m.NumGoodColumns; ++col) io.Values({m.GoodCoefficients(i, col)});
    for (int item = 1; item <= m.NumTaxItems; ++item)
      io.Values({m.FederalTaxRates(i, item), m.StateTaxRates(i, item)});
  }
  for (int k = 1; k <= c + 3; ++k)
    for (int hh = 1; hh <= h + 1; ++hh) io.Values({m.ConsumerDemand(k, hh)});
  for (int k = 1; k <= 4; ++k)
    for (int g = 1; g <= 2; ++g) io.Values({m.GovernmentDemand(k, g)});
  io.Values({m.AchievedRevenue(0), m.AchievedRevenue(1), m.ForeignSaving,
             Field(m.TradeIndustry, 0, n, "the trade industry"),
             Field(m.RestOfWorldIndustry, 0, n, "the rest-of-world industry"), m.BenchmarkGNP});
}

}  // namespace parvane::layout

namespace parvane::layout {

/// Gives every field a layout visits a distinct value, with the awkward numbers that files
/// must carry exactly (thirds, tiny and huge magnitudes, negatives), and whole-number fields
/// a value within their range. Texts get names with commas and blanks.
class DistinctFiller {
 public:
  void Values(std::initializer_list<Field> fields);
  void Text(std::string& text);

 private:
  long counter_ = 0;
};

}  // namespace parvane::layout
