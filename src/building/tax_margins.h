#pragma once
// From the tax system, the exemption lists and the benchmark revenue of each indirect tax by
// commodity (MARGINS.DAT columns 3 and 4), one ad valorem rate per commodity and government,
// and the eight matrices of tax margins that pre-calibration aggregates with the other data:
// USETAXF/S (intermediate inputs), PCETAXF/S (personal consumption), CFTTAXF/S (replacement
// of depreciated capital) and FDTAXF/S (final demand), F for Federal and S for State/Local.
//
// The margins of one government add up, commodity by commodity, to the revenue they are
// computed from: the rate is revenue over the taxable base, and every taxed flow carries the
// rate on the same share of it that entered the base.

#include <array>
#include <string>

#include "building/tax_exemptions.h"
#include "building/tax_system_code.h"
#include "common/matrix.h"
#include "model/session.h"

namespace parvane {

inline constexpr char kTaxMarginErrorTitle[] = "Tax Margin Error";
inline constexpr char kTooManyExemptions[] = "Too many tax exemptions";
inline constexpr char kZeroBaseInRow[] = "Zero tax base in commodity row";

/// Everything the computation needs besides the benchmark files of the data folder and the
/// intermediate files CFT.SCR and FD.SCR of the scratch folder.
struct TaxMarginInputs {
  IndirectTaxSystem system;
  std::array<ExemptionList, kExemptionListCount> lists;
  Vector importShares;  ///< share of imports in the domestic use of commodity i (1..r)
  Matrix margins;       ///< MARGINS.DAT: column 3 Federal, column 4 State/Local revenue
};

struct TaxRateTables {
  int commodities = 0;  ///< r, the rows of MARGINS.DAT
  Matrix TaxableBase;   ///< (0..r, 0..1)
  Matrix TaxRates;      ///< (0..r, 0..1)
};

/// The flag vectors one government's pass wrote into its exemption files, before any
/// inversion: taxed (1) or exempt (0) by consumption good, by industry, by final-demand column.
struct GovernmentTaxFlags {
  IntVector goods;
  IntVector industries;
  IntVector finalDemand;
};

/// Adds rows 1..rows, columns 1..cols of x into base(., g): a flow of column `specialColumn`
/// (0 for none) counts times `border`, any other flow times its column flag and, under the
/// origin principle, only for its domestic share. Flags must cover columns 1..cols.
void AccumulateTaxBase(const Matrix& x, int rows, int cols, const IntVector& flags, const Vector& importShares,
                       int border, int specialColumn, int g, Matrix& base);

/// TaxRates(i, g) = revenue / base for commodities 1..r. Fails with the zero-base warning when
/// a commodity has revenue but nothing taxable; a commodity without either keeps rate 0.
bool ComputeTaxRates(Session& session, int g, const Matrix& margins, TaxRateTables& tables);

/// One government's pass: writes its three exemption files from the lists, accumulates its
/// base over PCE.DAT, USE.DAT, CFT.SCR and FD.SCR and computes its rates. The Federal pass
/// (g = 0) starts the tables afresh; call it before the State/Local one.
bool ComputeGovernmentRates(Session& session, int g, const TaxMarginInputs& inputs, TaxRateTables& tables,
                            GovernmentTaxFlags& flags);

inline bool ComputeFederalRates(Session& session, const TaxMarginInputs& inputs, TaxRateTables& tables,
                                GovernmentTaxFlags& flags) {
  return ComputeGovernmentRates(session, kFederalTax, inputs, tables, flags);
}
inline bool ComputeStateRates(Session& session, const TaxMarginInputs& inputs, TaxRateTables& tables,
                              GovernmentTaxFlags& flags) {
  return ComputeGovernmentRates(session, kStateTax, inputs, tables, flags);
}

/// Turns rows 1..rows, columns 1..cols of x into the tax margins of government g, the same
/// shares of each flow as `AccumulateTaxBase` counts, times the commodity's rate. Writing the
/// result is the caller's.
void ApplyTaxMargins(Matrix& x, int rows, int cols, const IntVector& flags, const Vector& importShares, int border,
                     int specialColumn, int g, const Matrix& rates);

/// The whole computation: saves the tax system, runs both passes and writes the eight margin
/// files into the data folder, under the hourglass. Stops at the first failure (after its
/// message); files already written stay. `tables`, when given, receives the bases and rates.
bool WriteTaxMarginFiles(Session& session, const TaxMarginInputs& inputs, TaxRateTables* tables = nullptr);

/// The whole computation of "O&K" without the window: the tax system from INDIRECT.TAX (the
/// default code when the file is missing), the six exemption lists, the model data of the
/// benchmark files, and the eight margin files. Stops before writing anything when the code
/// file holds a value outside its choices.
bool ComputeTaxMarginFiles(Session& session, TaxRateTables* rates = nullptr);

/// The margin files in the order they are written.
inline constexpr std::array<const char*, 8> kTaxMarginFiles{"USETAXF.DAT", "USETAXS.DAT", "PCETAXS.DAT",
                                                            "PCETAXF.DAT", "CFTTAXF.DAT", "CFTTAXS.DAT",
                                                            "FDTAXS.DAT",  "FDTAXF.DAT"};

}  // namespace parvane
