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

}  // namespace

bool InitializeModelData(Session& session, Vector& importShares, Matrix& margins,
                         SpecialSectors& sectors) {
  MessageTitleScope title(session.workspace, kInitializingTitle);
  // One hourglass over every file; the caption is put back at the end, also on failure.
  BusyCaption busy(session.ui, session.ui.Caption());
  const std::string data = session.workspace.DataFolder;
  const std::string scratch = session.workspace.ScratchFolder;

  int commodities = 0;
  NameList names;
  if (!ReadHeadingFile(session, data + "COMMODTY.HDG", commodities, names)) return false;
  const SpecialSectors found = FindTradeAndRestOfWorld(session, names, commodities);
  if (found.trade == 0) return Fail(session, "Can not find a\"Trade\" commodity.");

  // Margins: column 1 import duties and column 2 export taxes, both collected by the trade
  // sector; columns 3 and 4 are used by the tax window.
  int marginRows = 0, marginCols = 0;
  Matrix readMargins;
  if (!ReadDataMatrix(session, data + "MARGINS.DAT", marginRows, marginCols, readMargins))
    return false;
  if (marginCols < 4) return Fail(session, data + "MARGINS.DAT must have at least 4 columns");
  const double importDuties = ColumnTotal(readMargins, marginRows, 1);
  const double exportTaxes = ColumnTotal(readMargins, marginRows, 2);

  int useRows = 0, useCols = 0;
  Matrix use;
  if (!ReadDataMatrix(session, data + "USE.DAT", useRows, useCols, use)) return false;
  const int useCommodities = useRows - kValueAddedRows;
  for (int i = 1; i <= useCommodities; ++i)
    for (int j = 1; j <= useCols; ++j)
      if (use(i, j) < 0)
        return Fail(session, "Illegal negative intermediate use in row" + Str(i) + " and column" +
                                 Str(j) + " of the Use matrix.");

  int fdRows = 0, fdCols = 0;
  Matrix fd;
  if (!ReadDataMatrix(session, data + "FD.DAT", fdRows, fdCols, fd)) return false;
  if (fdCols != kFinalDemandColumns)
    return Fail(session, data + "FD.DAT does not have 9 columns");
  if (useCommodities != fdRows)
    return Fail(session, data + "USE.DAT has" + Str(useCommodities) +
                             "commodity rows while FD.DAT has" + Str(fdRows));
  // The sectors are found by name, so a heading file longer than the data would put them
  // beyond the last row.
  if (found.trade > fdRows || found.restOfWorld > fdRows)
    return Fail(session, data + "COMMODTY.HDG has" + Str(commodities) +
                             "commodity names while FD.DAT has" + Str(fdRows));

  if (found.restOfWorld > 0)
    for (int j : kDomesticColumns)
      if (fd(found.restOfWorld, j) != 0)
        return Fail(session, "Unexpected final demand in Rest-of-world row of FD");

  // Duties and export taxes are margins of the trade sector, not trade flows.
  fd(found.trade, kImportsColumn) -= importDuties;
  fd(found.trade, kExportsColumn) -= exportTaxes;

  session.ui.SetCaption("Creating imports-vector and import requirements matrix");
  Vector shares(useRows);  // the value-added rows import nothing
  for (int i = 1; i <= fdRows; ++i) {
    double absorption = RowTotal(use, i, useCols);
    for (int j : kDomesticColumns) absorption += fd(i, j);
    // Without domestic absorption nothing can be imported, so the row's imported use is
    // zero as well: an unscaled row would pass all of its use off as imports.
    double share = 0;
    if (absorption != 0) share = std::min(-fd(i, kImportsColumn) / absorption, 1.0);
    shares(i) = share;
    for (int j = 1; j <= useCols; ++j) use(i, j) *= share;
  }
  session.workspace.MatrixDescription = "Use of imported commodities";
  if (!WriteDataMatrix(session, scratch + "IMPORTS.SCR", fdRows, useCols, use)) return false;

  int taxRows = 0, taxCols = 0;
  Matrix taxes;
  if (!ReadDataMatrix(session, data + "TAXES.DAT", taxRows, taxCols, taxes)) return false;
  if (taxRows < kDepreciationRow2)
    return Fail(session, data + "TAXES.DAT must have at least 7 rows");

  int cftRows = 0, cftCols = 0;
  Matrix cft;
  if (!ReadDataMatrix(session, data + "CFT.DAT", cftRows, cftCols, cft)) return false;
  if (taxCols != cftCols)
    return Fail(session, data + "TAXES.DAT has" + Str(taxCols) +
                             "industry columns while CFT.DAT has" + Str(cftCols));
  if (cftRows != fdRows)
    return Fail(session, data + "CFT.DAT has" + Str(cftRows) + "commodity rows while FD.DAT has" +
                             Str(fdRows));

  // Capital flows are rescaled so that each industry's replacement demand equals its
  // depreciation; what is left of gross investment is net investment, i.e. saving.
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
  for (int i = 1; i <= fdRows; ++i) {
    fd(i, kInvestmentColumn) -= RowTotal(cft, i, cftCols);
    netInvestment += fd(i, kInvestmentColumn);
  }
  if (!(netInvestment > 0)) return Fail(session, "There is no net saving");

  session.workspace.MatrixDescription = "Use of commodities in replacement of depreciated capital";
  if (!WriteDataMatrix(session, scratch + "CFT.SCR", cftRows, cftCols, cft)) return false;
  session.workspace.MatrixDescription = "FD with net fixed investment in column 2";
  if (!WriteDataMatrix(session, scratch + "FD.SCR", fdRows, fdCols, fd)) return false;

  importShares = std::move(shares);
  margins = std::move(readMargins);
  sectors = found;
  return true;
}

}  // namespace parvane
