/*
 * Turns the benchmark files into aggregated, symmetric tables in the scratch folder.
 * BenchmarkPreparation owns a Preparer, and the Preparer's Stages() list holds one closure per
 * step. The first step computes the market shares from MAKE.DAT. Each later step reads one table,
 * aggregates its columns by a scheme, and either passes it with those shares through MakeSymmetric
 * or writes it as a .AGG file. The first step leaves the shares and the industry and commodity
 * counts in the Preparer for every later step, so the steps must run in order, as PrepareBenchmark
 * runs them.
 */
#include "building/prepare_benchmark.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "building/initialize_model_data.h"
#include "building/scheme_operations.h"
#include "common/file_lookup.h"
#include "model/benchmark_files.h"

namespace parvane {

bool MakeSymmetric(Session& s, const std::string& name, const Matrix& shares, int industries,
                   int commodities, const Matrix& x, int rows, int cols) {
  BusyCaption busy(s.ui, "Multiply Market Shares by " + name);
  const int n = industries;
  const int extraRows = std::max(0, rows - commodities);
  // Also true for USETAXF and USETAXS, since only "USE" is searched for, so those tables keep
  // their rows below the commodities as well.
  const bool valueAdded = name.find("USE") != std::string::npos;
  const int outRows = valueAdded ? n + extraRows : n;
  Matrix y(outRows, cols);
  // Row i of y sums, over the commodities, industry i's share times the commodity row. If industry
  // 1 makes 60% of commodity 1 and industry 2 makes 40%, a use of 10 of that commodity in column c
  // adds 6 to y(1,c) and 4 to y(2,c).
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= commodities; ++k) {
      const double share = shares(i, k);
      if (share == 0) continue;
      for (int c = 1; c <= cols; ++c) y(i, c) += share * x(k, c);
    }
  // Rows past the commodities are copied unchanged below the n industry rows instead of being
  // split by shares.
  for (int r = 1; valueAdded && r <= extraRows; ++r)
    for (int c = 1; c <= cols; ++c) y(n + r, c) = x(commodities + r, c);

  int keptCols = cols;
  // Columns 5 onward of MARGINS are set aside in SCRATCH.SQR of the data folder; only the first
  // four are counted in the table written below.
  if (name == "MARGINS" && cols > 4) {
    Matrix special(outRows, cols - 4);
    for (int r = 1; r <= outRows; ++r)
      for (int c = 5; c <= cols; ++c) special(r, c - 4) = y(r, c);
    if (!WriteDataMatrix(s, s.workspace.DataFolder + "SCRATCH.SQR", "Industry rows in special columns in Margins file",
                         outRows, cols - 4, special)) return false;
    keptCols = 4;
  }
  return WriteDataMatrix(s, s.workspace.ScratchFolder + name + ".SQR", "Uses of industry outputs", outRows, keptCols, y);
}

class BenchmarkPreparation::Preparer {
 public:
  Preparer(Session& s, std::string_view title, AggregationSchemes schemes, bool kill)
      : s_(s), title_(title), schemes_(std::move(schemes)), kill_(kill) {}

  /// The stage's steps in order, each with its caption: the market shares, then one table
  /// (or pair of aggregated files) at a time.
  std::vector<Stage> Stages() {
    std::vector<Stage> stages;
    const auto table = [&](const char* file, const char* name, Columns columns) {
      stages.push_back({std::string("Aggregating ") + file, [this, file, name, columns] { return Table(file, name, columns); }});
    };
    const auto scratch = [&](const char* file, const char* name, Columns columns) {
      stages.push_back({std::string("Aggregating ") + file, [this, file, name, columns] { return ScratchTable(file, name, columns); }});
    };
    // When IMPORTS.SCR is not in the scratch folder, InitializeModelData runs first. MarketShares
    // then sets the state that every later step reads.
    stages.push_back({"Computing market shares", [this] {
                        return (ScratchFileExists("IMPORTS.SCR") || Initialize()) && MarketShares();
                      }});
    stages.push_back({"Aggregating IMPORTS.SCR", [this] { return ImportRequirements(); }});
    table("USETAXF.DAT", "USETAXF", Columns::Industries);
    table("USETAXS.DAT", "USETAXS", Columns::Industries);
    table("USE.DAT", "USE", Columns::Industries);
    table("PCETAXS.DAT", "PCETAXS", Columns::Goods);
    table("PCETAXF.DAT", "PCETAXF", Columns::Goods);
    table("PCE.DAT", "PCE", Columns::Goods);
    table("CFTTAXF.DAT", "CFTTAXF", Columns::Industries);
    table("CFTTAXS.DAT", "CFTTAXS", Columns::Industries);
    scratch("CFT.SCR", "CFT", Columns::Industries);
    stages.push_back({"Aggregating TAXES.DAT", [this] { return AggregatedTaxes(); }});
    table("MARGINS.DAT", "MARGINS", Columns::None);
    stages.push_back({"Aggregating ENDOW.DAT and FAMEX.DAT", [this] { return HouseholdTables(); }});
    table("FDTAXS.DAT", "FDTAXS", Columns::None);
    table("FDTAXF.DAT", "FDTAXF", Columns::None);
    scratch("FD.SCR", "FD", Columns::None);
    return stages;
  }

 private:
  enum class Columns { None, Industries, Goods };

  // The file name is matched without regard to case; when nothing matches, the plain joined path
  // is returned.
  std::string DataPath(const char* name) const {
    return FindFileNoCase(s_.workspace.DataFolder, name).value_or(s_.workspace.DataFolder + name);
  }
  std::string ScratchPath(const char* name) const {
    return FindFileNoCase(s_.workspace.ScratchFolder, name).value_or(s_.workspace.ScratchFolder + name);
  }
  bool ScratchFileExists(const char* name) const {
    return FindFileNoCase(s_.workspace.ScratchFolder, name).has_value();
  }

  bool Fail(const std::string& text) {
    s_.ui.Show(text, title_, MessageIcon::Warning);
    return false;
  }

  // The import shares, margins and sectors it fills are discarded here; only its result and the
  // files it leaves are used.
  bool Initialize() {
    Vector importShares;
    Matrix margins;
    SpecialSectors sectors;
    return InitializeModelData(s_, importShares, margins, sectors);
  }

  /// A scheme applied to the columns (or nothing for tables kept by final-demand category).
  bool AggregateBy(Columns columns, int rows, int& cols, Matrix& m) {
    if (columns == Columns::None) return true;
    const IntVector& scheme = columns == Columns::Industries ? schemes_.industries : schemes_.goods;
    if (AggregateColumns(rows, cols, m, scheme)) return true;
    return Fail(SchemeProblem(scheme, cols));  // a refused scheme leaves cols as it was
  }

  bool MarketShares() {
    int rows = 0;
    // MAKE.DAT is industries by commodities. Its row count is kept as the unaggregated industry
    // count that industry-column scratch files must match.
    if (!ReadDataMatrix(s_, DataPath("MAKE.DAT"), rows, commodities_, shares_)) return false;
    unaggregatedIndustries_ = rows;
    if (!AggregateRows(rows, commodities_, shares_, schemes_.industries))
      return Fail(SchemeProblem(schemes_.industries, unaggregatedIndustries_));
    industries_ = rows;
    // Each industry's share in the domestic output of every commodity.
    for (int k = 1; k <= commodities_; ++k) {
      double total = 0;
      for (int i = 1; i <= industries_; ++i) total += shares_(i, k);
      // A commodity that no industry makes keeps an all-zero column instead of being divided by
      // zero; otherwise a column of 30 and 10 becomes 0.75 and 0.25.
      if (total != 0)
        for (int i = 1; i <= industries_; ++i) shares_(i, k) /= total;
    }
    return true;
  }

  /// Reads a scratch file of commodity rows made by InitializeModelData (made again when it
  /// is missing), checked against the make matrix, and deletes it when asked to.
  bool ReadCommodityScratch(const char* name, bool industryColumns, int& rows, int& cols, Matrix& m) {
    if (!ScratchFileExists(name) && !Initialize()) return false;
    const std::string path = ScratchPath(name);
    if (!ReadDataMatrix(s_, path, rows, cols, m)) return false;
    // Commodities are never aggregated, so the rows must equal MAKE.DAT's columns. Industry
    // columns are checked against the count before aggregation, because AggregateBy runs only
    // afterwards.
    if (rows != commodities_ || (industryColumns && cols != unaggregatedIndustries_))
      return Fail(std::string("Inconsistent matrix dimensions in MAKE.DAT and ") + name);
    // The file is deleted only after a good read and check, so a failed read or check leaves it in
    // place.
    if (kill_) std::remove(path.c_str());
    return true;
  }

  bool ImportRequirements() {
    int rows = 0, cols = 0;
    Matrix m;
    if (!ReadCommodityScratch("IMPORTS.SCR", true, rows, cols, m)) return false;
    // The columns are aggregated here, before the shares turn commodity rows into industry rows.
    return AggregateBy(Columns::Industries, rows, cols, m) &&
           MakeSymmetric(s_, "IMPORTS", shares_, industries_, commodities_, m, rows, cols);
  }

  bool Table(const char* file, const char* name, Columns columns) {
    int rows = 0, cols = 0;
    Matrix m;
    if (!ReadDataMatrix(s_, DataPath(file), rows, cols, m)) return false;
    return AggregateBy(columns, rows, cols, m) &&
           MakeSymmetric(s_, name, shares_, industries_, commodities_, m, rows, cols);
  }

  bool ScratchTable(const char* file, const char* name, Columns columns) {
    int rows = 0, cols = 0;
    Matrix m;
    if (!ReadCommodityScratch(file, columns == Columns::Industries, rows, cols, m)) return false;
    return AggregateBy(columns, rows, cols, m) &&
           MakeSymmetric(s_, name, shares_, industries_, commodities_, m, rows, cols);
  }

  bool WriteAggregated(const char* name, const char* description, int rows, int cols, const Matrix& m) {
    return WriteDataMatrix(s_, s_.workspace.ScratchFolder + name, description, rows, cols, m);
  }

  bool AggregatedTaxes() {
    int rows = 0, cols = 0;
    Matrix m;
    // Only the columns are aggregated and no market-share step follows; the result is written as
    // TAXES.AGG.
    return ReadDataMatrix(s_, DataPath("TAXES.DAT"), rows, cols, m) && AggregateBy(Columns::Industries, rows, cols, m) &&
           WriteAggregated("TAXES.AGG", "Aggregated taxes by industry", rows, cols, m);
  }

  bool HouseholdTables() {
    int rows = 0, cols = 0;
    Matrix m;
    if (!ReadDataMatrix(s_, DataPath("ENDOW.DAT"), rows, cols, m)) return false;
    // The counts before aggregation are kept for the messages, since each scheme is checked
    // against the file's own count.
    const int households = cols;
    if (!AggregateColumns(rows, cols, m, schemes_.households))
      return Fail(SchemeProblem(schemes_.households, households));
    if (!WriteAggregated("ENDOW.AGG", "Aggregated household endowments", rows, cols, m)) return false;

    if (!ReadDataMatrix(s_, DataPath("FAMEX.DAT"), rows, cols, m)) return false;
    const int familyRows = rows, familyCols = cols;
    if (!AggregateColumns(rows, cols, m, schemes_.households))
      return Fail(SchemeProblem(schemes_.households, familyCols));
    // Family expenditures are aggregated both ways: households across the columns, then the goods
    // scheme down the rows.
    if (!AggregateRows(rows, cols, m, schemes_.goods)) return Fail(SchemeProblem(schemes_.goods, familyRows));
    return WriteAggregated("FAMEX.AGG", "Aggregated family expenditures", rows, cols, m);
  }

  Session& s_;
  const std::string title_;  ///< of the caller's window: the stage's failures carry it
  const AggregationSchemes schemes_;
  const bool kill_;
  // After MarketShares this holds the aggregated industries by commodities, and each column sums
  // to 1 unless the commodity has no output.
  Matrix shares_;
  // commodities_ and unaggregatedIndustries_ are the MAKE.DAT sizes used to check scratch files;
  // industries_ is the count after aggregation and the row count of every symmetric table.
  int commodities_ = 0, industries_ = 0, unaggregatedIndustries_ = 0;
};

// preparer_ is declared before stages_, so it exists when Stages() runs. The closures reach the
// Preparer through this pointer, which stays valid while this object lives, and copying is
// deleted.
BenchmarkPreparation::BenchmarkPreparation(Session& session, std::string_view title, AggregationSchemes schemes,
                                           bool killScratchFiles)
    : preparer_(std::make_unique<Preparer>(session, title, std::move(schemes), killScratchFiles)),
      stages_(preparer_->Stages()) {}

BenchmarkPreparation::~BenchmarkPreparation() = default;

int BenchmarkPreparation::Steps() const { return static_cast<int>(stages_.size()); }

// .at throws std::out_of_range for a step outside 0..Steps()-1.
const std::string& BenchmarkPreparation::Caption(int step) const {
  return stages_.at(static_cast<std::size_t>(step)).caption;
}

bool BenchmarkPreparation::RunStep(int step) { return stages_.at(static_cast<std::size_t>(step)).run(); }

// Stops at the first failing step; files written by earlier steps stay where they were written.
bool PrepareBenchmark(Session& session, std::string_view title, const AggregationSchemes& schemes,
                      bool killScratchFiles) {
  BenchmarkPreparation preparation(session, title, schemes, killScratchFiles);
  for (int step = 0; step < preparation.Steps(); ++step)
    if (!preparation.RunStep(step)) return false;
  return true;
}

}  // namespace parvane
