#include "building/tax_margins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "building/tax_benchmark_fixture.h"

namespace parvane {
namespace {

using testing::kCommodities;
using testing::kGoods;
using testing::kIndustries;
using testing::MakeSystem;
using testing::ReadFileBytes;
using testing::ReadFlagsFile;
using testing::TaxBenchmark;
using testing::TempFolder;

GovernmentTaxSystem Tax(int method, int base, int border) {
  return {static_cast<TaxMethod>(method), static_cast<TaxBase>(base), static_cast<TaxBorder>(border)};
}

/// The exemptions used throughout: each government exempts one good, one industry and one
/// kind of government purchase, and not the same ones.
struct Exemptions {
  int good, industry, purchase;  ///< 0-based list items
};
constexpr Exemptions kFederalExempt{0, 1, 0};  // Food, Firms, Defense
constexpr Exemptions kStateExempt{1, 0, 2};    // Other goods, Farms, Education

void SetExemptions(TaxMarginInputs& in) {
  auto mark = [&](int list, int item) {
    auto& l = in.lists[static_cast<std::size_t>(list)];
    l.exempt.assign(l.names.size(), false);
    l.exempt[static_cast<std::size_t>(item)] = true;
  };
  mark(kFederalGoodsList, kFederalExempt.good);
  mark(kFederalIndustriesList, kFederalExempt.industry);
  mark(kFederalGovernmentList, kFederalExempt.purchase);
  mark(kStateGoodsList, kStateExempt.good);
  mark(kStateIndustriesList, kStateExempt.industry);
  mark(kStateGovernmentList, kStateExempt.purchase);
}

/// The four margin tables of one government, with the flows they were computed from.
struct GovernmentMargins {
  Matrix use, pce, cft, fd;
  int useRows = 0;
};

GovernmentMargins ReadMargins(TaxBenchmark& b, int g) {
  const char suffix = g == kFederalTax ? 'F' : 'S';
  GovernmentMargins m;
  int rows = 0, cols = 0;
  m.use = b.ReadOutput(std::string("USETAX") + suffix + ".DAT", m.useRows, cols);
  m.pce = b.ReadOutput(std::string("PCETAX") + suffix + ".DAT", rows, cols);
  m.cft = b.ReadOutput(std::string("CFTTAX") + suffix + ".DAT", rows, cols);
  m.fd = b.ReadOutput(std::string("FDTAX") + suffix + ".DAT", rows, cols);
  return m;
}

/// Which flows a tax reaches, as the tax system's economics say: consumption goods unless
/// exempt; intermediate inputs of every industry but the exempt ones under a turnover tax,
/// and only of the exempt ones (which cannot pass the tax on) under a sales or value-added
/// tax; capital replacement the same way, except that a tax of the GNP type taxes it like a
/// turnover tax; net investment unless the base is consumption; inventory change only under
/// a value-added tax not of the consumption type; exports only under the origin principle;
/// personal consumption and imports in the final-demand table never; government purchases
/// unless exempt.
struct Taxed {
  GovernmentTaxSystem t;
  Exemptions e;
  bool Good(int j) const { return j - 1 != e.good; }
  bool Input(int j) const { return (t.method == TaxMethod::Turnover) == (j - 1 != e.industry); }
  bool Capital(int j) const {
    const bool relieved = t.method != TaxMethod::Turnover && t.EffectiveBase() != TaxBase::Gnp;
    return relieved == (j - 1 == e.industry);
  }
  bool FinalDemand(int j) const {
    const bool notConsumption = t.EffectiveBase() != TaxBase::Consumption;
    switch (j) {
      case 1: return false;
      case 2: return notConsumption;
      case 3: return notConsumption && t.method == TaxMethod::ValueAdded;
      case 4: return t.border == TaxBorder::Origin;
      case 5: return false;
      default: return j - 6 != e.purchase;
    }
  }
};

/// For every combination of method, base and border (the other government's tax differing),
/// each government's margins on commodity i add up to its revenue from i; exactly the flows
/// the tax reaches carry a margin; and every taxed flow of a commodity carries the same
/// effective rate, except exports under the origin principle, which are taxed in full while
/// the rest of the commodity's use is taxed only on its domestic share.
TEST(TaxMargins, DistributeEachRevenueOverTheTaxedFlowsOnly) {
  for (int method = 1; method <= 3; ++method)
    for (int base = 1; base <= 3; ++base)
      for (int border = 0; border <= 1; ++border) {
        const IndirectTaxSystem system =
            MakeSystem(Tax(method, base, border), Tax(4 - method, base % 3 + 1, 1 - border));
        const std::string code = TaxSystemCode(system);
        TaxBenchmark b;
        b.WriteScratchFiles();
        TaxMarginInputs in = b.Inputs(system);
        SetExemptions(in);
        TaxRateTables rates;
        ASSERT_TRUE(WriteTaxMarginFiles(b.session, in, &rates)) << code << ": " << b.ui.OnlyMessage();
        EXPECT_TRUE(b.ui.messages.empty());

        for (int g = kFederalTax; g <= kStateTax; ++g) {
          const GovernmentTaxSystem& t = system.government[g];
          const Taxed taxed{t, g == kFederalTax ? kFederalExempt : kStateExempt};
          const GovernmentMargins m = ReadMargins(b, g);
          ASSERT_EQ(m.useRows, kCommodities) << "value-added rows carry no margin";
          for (int i = 1; i <= kCommodities; ++i) {
            const std::string where = code + " government " + std::to_string(g) + " commodity " + std::to_string(i);
            const double revenue = TaxBenchmark::kMargins[i - 1][2 + g];
            const double domestic = 1 - TaxBenchmark::kImportShares[i] * t.Border();
            double total = 0, effectiveRate = NAN;
            // Checks one flow and its margin against the pattern and the common rate.
            auto check = [&](double flow, double margin, bool isTaxed, bool isExports, const char* what, int j) {
              total += margin;
              if (!isTaxed) {
                EXPECT_EQ(margin, 0) << where << ' ' << what << ' ' << j;
                return;
              }
              ASSERT_NE(margin, 0) << where << ' ' << what << ' ' << j;
              const double rate = isExports ? margin / flow * domestic : margin / flow;
              if (std::isnan(effectiveRate)) effectiveRate = rate;
              EXPECT_NEAR(rate, effectiveRate, 1e-12 * std::fabs(effectiveRate)) << where << ' ' << what << ' ' << j;
            };
            for (int j = 1; j <= kGoods; ++j)
              check(TaxBenchmark::kPce[i - 1][j - 1], m.pce(i, j), taxed.Good(j), false, "PCE", j);
            for (int j = 1; j <= kIndustries; ++j) {
              check(TaxBenchmark::kUse[i - 1][j - 1], m.use(i, j), taxed.Input(j), false, "USE", j);
              check(TaxBenchmark::kCftScr[i - 1][j - 1], m.cft(i, j), taxed.Capital(j), false, "CFT", j);
            }
            for (int j = 1; j <= 9; ++j)
              check(TaxBenchmark::kFdScr[i - 1][j - 1], m.fd(i, j), taxed.FinalDemand(j), j == 4, "FD", j);
            EXPECT_NEAR(total, revenue, 1e-12 * revenue) << where;
            EXPECT_NEAR(rates.TaxRates(i, g) * domestic, effectiveRate, 1e-12 * effectiveRate) << where;
          }
        }
      }
}

/// The final-demand lists record, besides the exempt purchases, which other columns the tax
/// reaches, with the border adjustment in entry 4.
TEST(TaxMargins, FinalDemandFlagsFollowTheTaxSystem) {
  struct Case {
    GovernmentTaxSystem t;
    std::vector<int> federal;  ///< FINALCAT.TAX entries 1..9
  } cases[] = {
      {Tax(1, 1, 0), {0, 1, 0, 0, 0, 0, 1, 1, 1}},  // a turnover tax is of the GNP type
      {Tax(2, 1, 1), {0, 0, 0, 1, 0, 0, 1, 1, 1}},
      {Tax(2, 2, 0), {0, 1, 0, 0, 0, 0, 1, 1, 1}},
      {Tax(3, 1, 0), {0, 0, 0, 0, 0, 0, 1, 1, 1}},
      {Tax(3, 2, 1), {0, 1, 1, 1, 0, 0, 1, 1, 1}},
      {Tax(3, 3, 0), {0, 1, 1, 0, 0, 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    TaxBenchmark b;
    b.WriteScratchFiles();
    TaxMarginInputs in = b.Inputs(MakeSystem(c.t, Tax(3, 3, 1)));
    SetExemptions(in);
    ASSERT_TRUE(WriteTaxMarginFiles(b.session, in)) << b.ui.OnlyMessage();
    EXPECT_EQ(ReadFlagsFile(b.data / "FINALCAT.TAX"), c.federal) << TaxSystemCode(in.system);
    EXPECT_EQ(ReadFlagsFile(b.data / "FINALCAT.XAT"), (std::vector<int>{0, 1, 1, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(ReadFlagsFile(b.data / "PCECAT.TAX"), (std::vector<int>{0, 1}));
    EXPECT_EQ(ReadFlagsFile(b.data / "INDUSTRY.XAT"), (std::vector<int>{0, 1})) << "written before inversion";
  }
}

/// A sales tax with no exempt industry leaves every intermediate input untaxed; with every
/// industry exempt it reaches them all.
TEST(TaxMargins, SalesTaxReachesInputsOnlyThroughExemptIndustries) {
  for (const bool allExempt : {false, true}) {
    TaxBenchmark b;
    b.WriteScratchFiles();
    TaxMarginInputs in = b.Inputs(MakeSystem(Tax(2, 3, 0), Tax(2, 3, 0)));
    in.lists[kFederalIndustriesList].exempt.assign(kIndustries, allExempt);
    ASSERT_TRUE(WriteTaxMarginFiles(b.session, in)) << b.ui.OnlyMessage();
    int rows = 0, cols = 0;
    const Matrix use = b.ReadOutput("USETAXF.DAT", rows, cols);
    ASSERT_EQ(rows, kCommodities);
    ASSERT_EQ(cols, kIndustries);
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) EXPECT_EQ(use(i, j) != 0, allExempt) << i << ',' << j;
  }
}

TEST(TaxMargins, MarginFilesCarryTheirDescriptions) {
  TaxBenchmark b;
  b.WriteScratchFiles();
  TaxMarginInputs in = b.Inputs();
  b.ui.caption = "Specify the Indirect Tax System";
  ASSERT_TRUE(WriteTaxMarginFiles(b.session, in)) << b.ui.OnlyMessage();
  const std::pair<const char*, const char*> expected[] = {
      {"USETAXF.DAT", "Federal tax margins on inputs"},
      {"USETAXS.DAT", "State/local tax margins on inputs"},
      {"PCETAXS.DAT", "State/local tax margins on PCE"},
      {"PCETAXF.DAT", "Federal tax margins on PCE"},
      {"CFTTAXF.DAT", "Federal tax margins on fixed capital replacement demands"},
      {"CFTTAXS.DAT", "State/local tax margins on fixed capital replacement demands"},
      {"FDTAXS.DAT", "State/local tax margins on net final demands"},
      {"FDTAXF.DAT", "Federal tax margins on net final demands"},
  };
  for (const auto& [name, description] : expected) {
    const std::string text = ReadFileBytes(b.data / name);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), description) << name;
  }
  EXPECT_EQ(ReadFileBytes(b.data / "Indirect.Tax"), std::string(kDefaultTaxSystemCode) + "\r\n");
  // The progress captions are gone and the pointer is normal again.
  EXPECT_EQ(b.ui.caption, "Specify the Indirect Tax System");
  EXPECT_FALSE(b.ui.busy);
  EXPECT_NE(std::find(b.ui.captionHistory.begin(), b.ui.captionHistory.end(),
                      "Calculating Federal tax margins on PCE"),
            b.ui.captionHistory.end());
}

/// A commodity that owes Federal tax while every one of its uses is exempt has no base for
/// a rate: the computation stops before any margin file is written, naming the row.
/// Commodities with neither base nor revenue simply get rate 0.
TEST(TaxMargins, RevenueWithoutTaxableUseStops) {
  TaxBenchmark b;
  b.WriteScratchFiles();
  // Consumption-type sales tax under the destination principle: with all goods and
  // purchases exempt and no exempt industry nothing is left to tax.
  TaxMarginInputs in = b.Inputs(MakeSystem(Tax(2, 1, 0), Tax(2, 3, 0)));
  in.lists[kFederalGoodsList].exempt.assign(kGoods, true);
  in.lists[kFederalGovernmentList].exempt.assign(4, true);
  in.margins(1, 3) = 0;
  in.margins(2, 3) = 0;
  b.ui.caption = "Window";
  EXPECT_FALSE(WriteTaxMarginFiles(b.session, in));
  ASSERT_EQ(b.ui.messages.size(), 1u);
  EXPECT_EQ(b.ui.messages[0].text, "Too many tax exemptions\rZero tax base in commodity row 3");
  EXPECT_EQ(b.ui.messages[0].title, "Tax Margin Error");
  EXPECT_EQ(b.ui.messages[0].icon, MessageIcon::Warning);
  for (const char* name : kTaxMarginFiles) EXPECT_FALSE(std::filesystem::exists(b.data / name)) << name;
  // Nothing is written before every rate and margin is known: no exemption file either.
  EXPECT_FALSE(std::filesystem::exists(b.data / "FINALCAT.TAX"));
  EXPECT_EQ(b.ui.caption, "Window");
  EXPECT_FALSE(b.ui.busy);
}

/// Matrices that do not fit the revenue table or the heading lists are refused with a
/// message, instead of taxing the wrong commodities or columns.
TEST(TaxMargins, MatricesThatDoNotFitAreRefused) {
  struct Case {
    const char* what;
    std::function<void(TaxBenchmark&)> spoil;
    std::string (*message)(const TaxBenchmark&);
  } cases[] = {
      {"PCE rows",
       [](TaxBenchmark& b) { testing::WriteMatrixFile(b.data / "PCE.DAT", "PCE", 2, kGoods, {1, 2, 3, 4}); },
       [](const TaxBenchmark& b) { return b.data / "PCE.DAT has 2 commodity rows while MARGINS.DAT has 3"; }},
      {"FD.SCR rows",
       [](TaxBenchmark& b) {
         testing::WriteMatrixFile(b.scratch / "FD.SCR", "FD", 4, 9, {1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1,
                                                                     1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1});
       },
       [](const TaxBenchmark& b) { return b.scratch / "FD.SCR has 4 commodity rows while MARGINS.DAT has 3"; }},
      {"USE columns",
       [](TaxBenchmark& b) { testing::WriteHeadingFile(b.data / "INDUSTRY.HDG", {"Farms", "Firms", "Mines"}); },
       [](const TaxBenchmark& b) { return b.data / "USE.DAT has 2 columns while INDUSTRY.HDG has 3 names"; }},
  };
  for (const Case& c : cases) {
    TaxBenchmark b;
    b.WriteScratchFiles();
    c.spoil(b);
    TaxMarginInputs in = b.Inputs();
    EXPECT_FALSE(WriteTaxMarginFiles(b.session, in)) << c.what;
    ASSERT_EQ(b.ui.messages.size(), 1u) << c.what;
    EXPECT_EQ(b.ui.messages[0].text, c.message(b)) << c.what;
    EXPECT_EQ(b.ui.messages[0].title, "Tax Margin Error") << c.what;
    EXPECT_FALSE(std::filesystem::exists(b.data / "USETAXF.DAT")) << c.what;
  }
}

/// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  return files;
}

/// An abort between any two steps writes nothing (no tax system, exemption or margin file,
/// so the folder keeps one consistent set) and shows nothing; the next run writes what an
/// uninterrupted run writes.
TEST(TaxMargins, AnAbortBetweenStepsWritesNothingAndTheNextRunWritesEverything) {
  TaxBenchmark b;
  b.WriteScratchFiles();
  TaxMarginInputs in = b.Inputs(MakeSystem(Tax(3, 2, 1), Tax(2, 3, 0)));
  SetExemptions(in);
  const auto before = FolderBytes(b.data);
  int steps = 0;
  for (int abortAfter = 0;; ++abortAfter) {
    TaxMarginRun run(b.session, in);
    run.Start();
    for (int k = 0; k < abortAfter && !run.Finished(); ++k) run.Step();
    if (run.Finished()) {
      steps = abortAfter;
      break;
    }
    run.Abort();
    EXPECT_TRUE(run.Finished() && run.Aborted() && !run.Written()) << abortAfter;
    EXPECT_EQ(FolderBytes(b.data), before) << "aborted after " << abortAfter << " steps";
  }
  EXPECT_EQ(steps, 11);  // two rate passes, eight margin files, the writing
  EXPECT_TRUE(b.ui.messages.empty()) << b.ui.messages.front().text;

  TaxRateTables rates;
  ASSERT_TRUE(WriteTaxMarginFiles(b.session, in, &rates)) << b.ui.OnlyMessage();
  const auto written = FolderBytes(b.data);
  for (const char* name : kTaxMarginFiles) EXPECT_TRUE(written.count(name)) << name;
  EXPECT_TRUE(written.count("FINALCAT.TAX"));
  TaxBenchmark fresh;
  fresh.WriteScratchFiles();
  ASSERT_TRUE(WriteTaxMarginFiles(fresh.session, in)) << fresh.ui.OnlyMessage();
  for (const auto& [name, bytes] : FolderBytes(fresh.data)) EXPECT_EQ(written.at(name), bytes) << name;
}

}  // namespace
}  // namespace parvane
