#include "building/initialize_model_data.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/numbers.h"
#include "common/ui.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

bool Fail(Session& session, const std::string& text) {
  session.ui.Show(text, kInitializingTitle, MessageIcon::Warning);
  return false;
}

double RowTotal(const Matrix& m, int row, int cols) {
  double total = 0;
  for (int j = 1; j <= cols; ++j) total += m(row, j);
  return total;
}

double ColumnTotal(const Matrix& m, int rows, int col) {
  double total = 0;
  for (int i = 1; i <= rows; ++i) total += m(i, col);
  return total;
}

// Final-demand columns: 1 personal consumption, 2 gross fixed investment, 3 inventory
// change, 4 exports, 5 imports (negative), 6 to 9 government purchases.
constexpr int kFinalDemandColumns = 9;
constexpr int kInvestmentColumn = 2;
constexpr int kExportsColumn = 4;
constexpr int kImportsColumn = 5;
/// The columns of domestic absorption, which the rest of the world must not have.
constexpr std::array<int, 7> kDomesticColumns{1, 2, 3, 6, 7, 8, 9};
/// The three value-added rows below the commodity rows of USE.DAT.
constexpr int kValueAddedRows = 3;
/// The two depreciation rows of TAXES.DAT.
constexpr int kDepreciationRow1 = 6, kDepreciationRow2 = 7;

/// The unaggregated tables the stage starts from, read and checked against each other.
struct CommodityTables {
  SpecialSectors sectors;
  Matrix margins;
  int marginRows = 0, marginCols = 0;
  Matrix use;
  int useRows = 0, useCols = 0;
  Matrix fd;
  int fdRows = 0, fdCols = 0;
};

/// Reads COMMODTY.HDG, MARGINS.DAT, USE.DAT and FD.DAT and checks that they fit.
bool ReadCommodityTables(Session& session, const std::string& data, CommodityTables& t) {
  int commodities = 0;
  NameList names;
  if (!ReadHeadingFile(session, data + "COMMODTY.HDG", commodities, names)) return false;
  t.sectors = FindTradeAndRestOfWorld(session, kInitializingTitle, names, commodities);
  if (t.sectors.trade == 0) return Fail(session, "Can not find a\"Trade\" commodity.");

  // Margins: column 1 import duties and column 2 export taxes, both collected by the trade
  // sector; columns 3 and 4 are used by the tax window.
  if (!ReadDataMatrix(session, data + "MARGINS.DAT", t.marginRows, t.marginCols, t.margins)) return false;
  if (t.marginCols < 4) return Fail(session, data + "MARGINS.DAT must have at least 4 columns");

  if (!ReadDataMatrix(session, data + "USE.DAT", t.useRows, t.useCols, t.use)) return false;
  const int useCommodities = t.useRows - kValueAddedRows;
  for (int i = 1; i <= useCommodities; ++i)
    for (int j = 1; j <= t.useCols; ++j)
      if (t.use(i, j) < 0)
        return Fail(session, "Illegal negative intermediate use in row" + Str(i) + " and column" + Str(j) +
                                 " of the Use matrix.");

  if (!ReadDataMatrix(session, data + "FD.DAT", t.fdRows, t.fdCols, t.fd)) return false;
  if (t.fdCols != kFinalDemandColumns) return Fail(session, data + "FD.DAT does not have 9 columns");
  if (useCommodities != t.fdRows)
    return Fail(session, data + "USE.DAT has" + Str(useCommodities) + "commodity rows while FD.DAT has" +
                             Str(t.fdRows));
  // The sectors are found by name, so a heading file longer than the data would put them
  // beyond the last row.
  if (t.sectors.trade > t.fdRows || t.sectors.restOfWorld > t.fdRows)
    return Fail(session, data + "COMMODTY.HDG has" + Str(commodities) + "commodity names while FD.DAT has" +
                             Str(t.fdRows));
  if (t.sectors.restOfWorld > 0)
    for (int j : kDomesticColumns)
      if (t.fd(t.sectors.restOfWorld, j) != 0)
        return Fail(session, "Unexpected final demand in Rest-of-world row of FD");

  // Duties and export taxes are margins of the trade sector, not trade flows.
  t.fd(t.sectors.trade, kImportsColumn) -= ColumnTotal(t.margins, t.marginRows, 1);
  t.fd(t.sectors.trade, kExportsColumn) -= ColumnTotal(t.margins, t.marginRows, 2);
  return true;
}

/// Each commodity's import share of its domestic absorption, and the imported part of every
/// intermediate use written as IMPORTS.SCR.
bool WriteImportRequirements(Session& session, const std::string& scratch, const CommodityTables& t, Vector& shares) {
  session.ui.SetCaption("Creating imports-vector and import requirements matrix");
  Matrix imported = t.use;
  shares.Redim(t.useRows);  // the value-added rows import nothing
  for (int i = 1; i <= t.fdRows; ++i) {
    double absorption = RowTotal(t.use, i, t.useCols);
    for (int j : kDomesticColumns) absorption += t.fd(i, j);
    // Without domestic absorption nothing can be imported, so the row's imported use is
    // zero as well: an unscaled row would pass all of its use off as imports.
    double share = 0;
    if (absorption != 0) share = std::min(-t.fd(i, kImportsColumn) / absorption, 1.0);
    shares(i) = share;
    for (int j = 1; j <= t.useCols; ++j) imported(i, j) *= share;
  }
  return WriteDataMatrix(session, scratch + "IMPORTS.SCR", "Use of imported commodities", t.fdRows, t.useCols, imported);
}

/// Capital flows rescaled so that each industry's replacement demand equals its
/// depreciation; what is left of gross investment is net investment, i.e. saving. Writes
/// CFT.SCR and FD.SCR.
bool WriteBaseCaseSaving(Session& session, const std::string& data, const std::string& scratch,
                         CommodityTables& t) {
  int taxRows = 0, taxCols = 0;
  Matrix taxes;
  if (!ReadDataMatrix(session, data + "TAXES.DAT", taxRows, taxCols, taxes)) return false;
  if (taxRows < kDepreciationRow2) return Fail(session, data + "TAXES.DAT must have at least 7 rows");

  int cftRows = 0, cftCols = 0;
  Matrix cft;
  if (!ReadDataMatrix(session, data + "CFT.DAT", cftRows, cftCols, cft)) return false;
  if (taxCols != cftCols)
    return Fail(session, data + "TAXES.DAT has" + Str(taxCols) + "industry columns while CFT.DAT has" + Str(cftCols));
  if (cftRows != t.fdRows)
    return Fail(session, data + "CFT.DAT has" + Str(cftRows) + "commodity rows while FD.DAT has" + Str(t.fdRows));

  session.ui.SetCaption("Calculating base case saving");
  for (int j = 1; j <= cftCols; ++j) {
    const double total = ColumnTotal(cft, cftRows, j);
    if (total < 0) return Fail(session, "Negative depreciation in industry" + Str(j));
    if (total > 0) {
      const double factor = (taxes(kDepreciationRow1, j) + taxes(kDepreciationRow2, j)) / total;
      for (int i = 1; i <= cftRows; ++i) cft(i, j) *= factor;
    }
  }
  double netInvestment = 0;
  for (int i = 1; i <= t.fdRows; ++i) {
    t.fd(i, kInvestmentColumn) -= RowTotal(cft, i, cftCols);
    netInvestment += t.fd(i, kInvestmentColumn);
  }
  if (!(netInvestment > 0)) return Fail(session, "There is no net saving");

  if (!WriteDataMatrix(session, scratch + "CFT.SCR", "Use of commodities in replacement of depreciated capital",
                       cftRows, cftCols, cft)) return false;
  return WriteDataMatrix(session, scratch + "FD.SCR", "FD with net fixed investment in column 2", t.fdRows, t.fdCols, t.fd);
}

}  // namespace

bool InitializeModelData(Session& session, Vector& importShares, Matrix& margins,
                         SpecialSectors& sectors) {
  // One hourglass over every file; the caption is put back at the end, also on failure.
  BusyCaption busy(session.ui, session.ui.Caption());
  const std::string data = session.workspace.DataFolder;
  const std::string scratch = session.workspace.ScratchFolder;
  CommodityTables tables;
  Vector shares;
  if (!ReadCommodityTables(session, data, tables) || !WriteImportRequirements(session, scratch, tables, shares) ||
      !WriteBaseCaseSaving(session, data, scratch, tables))
    return false;
  importShares = std::move(shares);
  margins = std::move(tables.margins);
  sectors = tables.sectors;
  return true;
}

}  // namespace parvane
