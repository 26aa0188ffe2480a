#include "building/tax_margins.h"

#include "building/initialize_model_data.h"
#include "common/numbers.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

/// Final-demand column of exports: it enters the base only under the origin principle.
constexpr int kExportsColumn = 4;
/// USE.DAT has three value-added rows below its commodity rows.
constexpr int kValueAddedRows = 3;

double ImportShare(const Vector& shares, int i) { return i <= shares.Upper() ? shares(i) : 0.0; }

void Warn(Session& session, const std::string& text) {
  session.ui.Show(text, kTaxMarginErrorTitle, MessageIcon::Warning);
}

/// A commodity matrix as the computation uses it: its commodity rows must be the rows of
/// MARGINS.DAT, or rates would be applied to the wrong commodities (or past the table).
struct CommodityMatrix {
  std::string path;
  Matrix x;
  int rows = 0;  ///< commodity rows only
  int cols = 0;
};

bool ReadCommodityMatrix(Session& session, const std::string& folder, const char* name, int extraRows,
                         int commodities, CommodityMatrix& m) {
  m.path = folder + name;
  int rows = 0;
  if (!ReadDataMatrix(session, m.path, rows, m.cols, m.x)) return false;
  m.rows = rows - extraRows;
  if (m.rows == commodities) return true;
  Warn(session, m.path + " has" + Str(m.rows) + " commodity rows while MARGINS.DAT has" + Str(commodities));
  return false;
}

/// Every column of a matrix needs a flag; a heading file listing a different number of items
/// than the matrix has columns would otherwise tax the wrong columns or read past the flags.
bool CheckColumns(Session& session, const CommodityMatrix& m, const IntVector& flags, const char* headingFile) {
  if (flags.Upper() == m.cols) return true;
  Warn(session, m.path + " has" + Str(m.cols) + " columns while " + headingFile + " has" + Str(flags.Upper()) +
                    " names");
  return false;
}

bool WriteFlags(Session& session, int list, const IntVector& flags) {
  return WriteSchemeFile(session, ExemptionListFor(list).exemptionFile, flags.Upper(), flags);
}

bool Inverts(const GovernmentTaxSystem& t) { return t.method != TaxMethod::Turnover; }
bool InvertsCapital(const GovernmentTaxSystem& t) { return Inverts(t) && t.EffectiveBase() != TaxBase::Gnp; }

}  // namespace

void AccumulateTaxBase(const Matrix& x, int rows, int cols, const IntVector& flags, const Vector& importShares,
                       int border, int specialColumn, int g, Matrix& base) {
  for (int i = 1; i <= rows; ++i) {
    const double domestic = 1.0 - ImportShare(importShares, i) * border;
    for (int j = 1; j <= cols; ++j) {
      if (j == specialColumn)
        base(i, g) += x(i, j) * border;
      else
        base(i, g) += x(i, j) * flags(j) * domestic;
    }
  }
}

void ApplyTaxMargins(Matrix& x, int rows, int cols, const IntVector& flags, const Vector& importShares, int border,
                     int specialColumn, int g, const Matrix& rates) {
  for (int i = 1; i <= rows; ++i) {
    const double rate = rates(i, g);
    const double domestic = 1.0 - ImportShare(importShares, i) * border;
    for (int j = 1; j <= cols; ++j) {
      if (j == specialColumn)
        x(i, j) = x(i, j) * rate * border;
      else
        x(i, j) = x(i, j) * rate * flags(j) * domestic;
    }
  }
}

bool ComputeTaxRates(Session& session, int g, const Matrix& margins, TaxRateTables& tables) {
  for (int i = 1; i <= tables.commodities; ++i) {
    const double base = tables.TaxableBase(i, g);
    const double revenue = margins(i, 3 + g);
    if (base != 0) {
      tables.TaxRates(i, g) = revenue / base;
    } else if (revenue != 0) {
      session.ui.Show(std::string(kTooManyExemptions) + kCR + kZeroBaseInRow + Str(i), kTaxMarginErrorTitle,
                      MessageIcon::Warning);
      return false;
    }
  }
  return true;
}

namespace {

/// The final-demand columns a government taxes. Personal consumption is taxed through
/// PCE.DAT and imports never; net fixed investment unless the base is consumption;
/// inventory change only under a value-added tax that is not of the consumption type;
/// exports by the border adjustment.
IntVector FinalDemandFlags(const GovernmentTaxSystem& t, IntVector flags) {
  const bool notConsumption = t.EffectiveBase() != TaxBase::Consumption;
  flags(1) = 0;
  flags(2) = notConsumption ? 1 : 0;
  flags(3) = notConsumption && t.method == TaxMethod::ValueAdded ? 1 : 0;
  flags(4) = static_cast<std::int16_t>(t.Border());
  flags(5) = 0;
  return flags;
}

}  // namespace

bool ComputeGovernmentRates(Session& session, int g, const TaxMarginInputs& inputs, TaxRateTables& tables,
                            GovernmentTaxFlags& flags) {
  const std::string& data = session.workspace.DataFolder;
  const std::string& scratch = session.workspace.ScratchFolder;
  const GovernmentTaxSystem& t = inputs.system.government[static_cast<std::size_t>(g)];
  const int border = t.Border();
  const int goodsList = g == kFederalTax ? kFederalGoodsList : kStateGoodsList;
  const int industriesList = g == kFederalTax ? kFederalIndustriesList : kStateIndustriesList;
  const int governmentList = g == kFederalTax ? kFederalGovernmentList : kStateGovernmentList;

  if (inputs.margins.UpperCol() < 4) {
    Warn(session, data + "MARGINS.DAT" + " must have at least 4 columns");
    return false;
  }
  const int r = inputs.margins.UpperRow();
  // The State/Local pass adds to the Federal one's tables; alone it starts them itself.
  if (g == kFederalTax || tables.commodities != r || tables.TaxableBase.UpperCol() != 1) {
    tables.commodities = r;
    tables.TaxableBase.Redim(r, 1);
    tables.TaxRates.Redim(r, 1);
  }

  // Reads one benchmark matrix, checks its columns against `taxed` and adds the taxed
  // columns (from `firstColumn` on) to the base.
  CommodityMatrix m;
  const auto addToBase = [&](const std::string& folder, const char* file, int skippedRows,
                             const IntVector& taxed, int list, int firstColumn) {
    if (!ReadCommodityMatrix(session, folder, file, skippedRows, r, m) ||
        !CheckColumns(session, m, taxed, ExemptionListFor(list).headingFile))
      return false;
    AccumulateTaxBase(m.x, m.rows, m.cols, taxed, inputs.importShares, border, firstColumn, g, tables.TaxableBase);
    return true;
  };
  flags.goods = FlagsFromList(goodsList, inputs.lists[static_cast<std::size_t>(goodsList)]);
  if (!addToBase(data, "PCE.DAT", 0, flags.goods, goodsList, 0)) return false;

  // A sales or value-added tax relieves intermediate inputs, so only the inputs of exempt
  // industries (which cannot pass the tax on) stay in the base.
  flags.industries = FlagsFromList(industriesList, inputs.lists[static_cast<std::size_t>(industriesList)]);
  IntVector inputFlags = flags.industries;
  if (Inverts(t)) InvertFlags(inputFlags);
  if (!addToBase(data, "USE.DAT", kValueAddedRows, inputFlags, industriesList, 0)) return false;

  // Consumption and income types also relieve the replacement of capital.
  IntVector capitalFlags = flags.industries;
  if (InvertsCapital(t)) InvertFlags(capitalFlags);
  if (!addToBase(scratch, "CFT.SCR", 0, capitalFlags, industriesList, 0)) return false;

  flags.finalDemand = FinalDemandFlags(t, FlagsFromList(governmentList, inputs.lists[static_cast<std::size_t>(governmentList)]));
  if (!addToBase(scratch, "FD.SCR", 0, flags.finalDemand, governmentList, kExportsColumn)) return false;

  return ComputeTaxRates(session, g, inputs.margins, tables);
}

bool WriteExemptionFlags(Session& session, int g, const GovernmentTaxFlags& flags) {
  const bool federal = g == kFederalTax;
  return WriteFlags(session, federal ? kFederalGoodsList : kStateGoodsList, flags.goods) &&
         WriteFlags(session, federal ? kFederalIndustriesList : kStateIndustriesList, flags.industries) &&
         WriteFlags(session, federal ? kFederalGovernmentList : kStateGovernmentList, flags.finalDemand);
}

namespace {

enum class FlagSet { Goods, Inputs, Capital, FinalDemand };

struct MarginFile {
  const char* source;
  bool inScratch;
  int extraRows;  ///< rows below the commodities, left out of the margins
  FlagSet flags;
  const char* description;
  const char* output;
  int g;
};

constexpr std::array<MarginFile, 8> kMarginFiles{{
    {"USE.DAT", false, kValueAddedRows, FlagSet::Inputs, "Federal tax margins on inputs", "USETAXF.DAT", kFederalTax},
    {"USE.DAT", false, kValueAddedRows, FlagSet::Inputs, "State/local tax margins on inputs", "USETAXS.DAT",
     kStateTax},
    {"PCE.DAT", false, 0, FlagSet::Goods, "State/local tax margins on PCE", "PCETAXS.DAT", kStateTax},
    {"PCE.DAT", false, 0, FlagSet::Goods, "Federal tax margins on PCE", "PCETAXF.DAT", kFederalTax},
    {"CFT.SCR", true, 0, FlagSet::Capital, "Federal tax margins on fixed capital replacement demands", "CFTTAXF.DAT",
     kFederalTax},
    {"CFT.SCR", true, 0, FlagSet::Capital, "State/local tax margins on fixed capital replacement demands",
     "CFTTAXS.DAT", kStateTax},
    {"FD.SCR", true, 0, FlagSet::FinalDemand, "State/local tax margins on net final demands", "FDTAXS.DAT",
     kStateTax},
    {"FD.SCR", true, 0, FlagSet::FinalDemand, "Federal tax margins on net final demands", "FDTAXF.DAT", kFederalTax},
}};

IntVector FlagsFor(const MarginFile& file, const GovernmentTaxSystem& t, const GovernmentTaxFlags& flags) {
  IntVector result;
  switch (file.flags) {
    case FlagSet::Goods:
      return flags.goods;
    case FlagSet::Inputs:
      result = flags.industries;
      if (Inverts(t)) InvertFlags(result);
      return result;
    case FlagSet::Capital:
      result = flags.industries;
      if (InvertsCapital(t)) InvertFlags(result);
      return result;
    case FlagSet::FinalDemand:
      return flags.finalDemand;
  }
  return result;
}

}  // namespace

namespace {

/// The two rate passes, one step per margin file, and the writing.
constexpr int kRateSteps = 2;
constexpr int kTaxMarginSteps = kRateSteps + static_cast<int>(std::size(kMarginFiles)) + 1;

}  // namespace

TaxMarginRun::TaxMarginRun(Session& session, const TaxMarginInputs& inputs) : session_(session), inputs_(inputs) {}

void TaxMarginRun::Start() {
  tables_ = {};
  flags_ = {};
  margins_.clear();
  next_ = 0;
  finished_ = written_ = aborted_ = false;
}

void TaxMarginRun::Step() {
  if (finished_) return;
  const int step = next_++;
  if (!RunStep(step)) {
    finished_ = true;
    return;
  }
  if (next_ == kTaxMarginSteps) {
    finished_ = true;
    written_ = true;
  }
}

void TaxMarginRun::Abort() {
  if (finished_) return;
  finished_ = true;
  aborted_ = true;
}

WorkProgress TaxMarginRun::Progress() const {
  std::string stage;
  if (next_ < kRateSteps)
    stage = next_ == kFederalTax ? "Calculating Federal tax rates" : "Calculating State/local tax rates";
  else if (next_ < kTaxMarginSteps - 1)
    stage = std::string("Calculating ") + kMarginFiles[static_cast<std::size_t>(next_ - kRateSteps)].description;
  else
    stage = "Writing the tax margin files";
  return {next_, kTaxMarginSteps, stage};
}

bool TaxMarginRun::RunStep(int step) {
  if (step < kRateSteps)
    return ComputeGovernmentRates(session_, step, inputs_, tables_, flags_[static_cast<std::size_t>(step)]);
  if (step < kTaxMarginSteps - 1) return ComputeMargins(static_cast<std::size_t>(step - kRateSteps));
  return WriteAll();
}

bool TaxMarginRun::ComputeMargins(std::size_t index) {
  // The flags are the ones of the passes, kept rather than read back from the files.
  const MarginFile& file = kMarginFiles[index];
  const GovernmentTaxSystem& t = inputs_.system.government[static_cast<std::size_t>(file.g)];
  CommodityMatrix m;
  if (!ReadCommodityMatrix(session_, file.inScratch ? session_.workspace.ScratchFolder : session_.workspace.DataFolder,
                           file.source, file.extraRows, tables_.commodities, m))
    return false;
  const IntVector columnFlags = FlagsFor(file, t, flags_[static_cast<std::size_t>(file.g)]);
  if (columnFlags.Upper() != m.cols) {
    Warn(session_, m.path + " has" + Str(m.cols) + " columns but" + Str(columnFlags.Upper()) +
                       " exemption flags were written for it");
    return false;
  }
  const int special = std::string(file.output).find("FD") != std::string::npos ? kExportsColumn : 0;
  ApplyTaxMargins(m.x, m.rows, m.cols, columnFlags, inputs_.importShares, t.Border(), special, file.g,
                  tables_.TaxRates);
  margins_.push_back({session_.workspace.DataFolder + file.output, file.description, std::move(m.x), m.rows, m.cols});
  return true;
}

bool TaxMarginRun::WriteAll() {
  if (!SaveTaxSystem(session_, inputs_.system)) return false;
  for (int g : {kFederalTax, kStateTax})
    if (!WriteExemptionFlags(session_, g, flags_[static_cast<std::size_t>(g)])) return false;
  for (const MarginTable& table : margins_) {
    if (!WriteDataMatrix(session_, table.path, table.description, table.rows, table.cols, table.x)) return false;
  }
  return true;
}

bool WriteTaxMarginFiles(Session& session, const TaxMarginInputs& inputs, TaxRateTables* tablesOut) {
  TaxMarginRun run(session, inputs);
  RunToEnd(run, session.ui);
  if (!run.Written()) return false;
  if (tablesOut) *tablesOut = run.Rates();
  return true;
}

bool ReadTaxMarginInputs(Session& session, TaxMarginInputs& inputs) {
  // Unlike the window, where the analyst sees the options a bad code file left and can fix
  // them, nothing here would show which choices were not read: stop before writing anything.
  if (!LoadTaxSystem(session, inputs.system)) return false;
  for (int k = 0; k < kExemptionListCount; ++k)
    if (!LoadExemptionList(session, k, inputs.lists[static_cast<std::size_t>(k)])) return false;
  SpecialSectors sectors;
  return InitializeModelData(session, inputs.importShares, inputs.margins, sectors);
}

bool ComputeTaxMarginFiles(Session& session, TaxRateTables* rates) {
  TaxMarginInputs inputs;
  return ReadTaxMarginInputs(session, inputs) && WriteTaxMarginFiles(session, inputs, rates);
}

}  // namespace parvane
