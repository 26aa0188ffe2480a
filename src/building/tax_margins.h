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
#include <vector>

#include "building/tax_exemptions.h"
#include "building/tax_system_code.h"
#include "common/matrix.h"
#include "common/step_work.h"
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

/// One government's pass: its flags from the lists, its base accumulated over PCE.DAT,
/// USE.DAT, CFT.SCR and FD.SCR, and its rates. Writes nothing (the flags go to the exemption
/// files with WriteExemptionFlags). The Federal pass (g = 0) starts the tables afresh; call it
/// before the State/Local one.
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

/// Writes government g's three exemption files from the flags of its pass (before any
/// inversion).
bool WriteExemptionFlags(Session& session, int g, const GovernmentTaxFlags& flags);

/// Turns rows 1..rows, columns 1..cols of x into the tax margins of government g, the same
/// shares of each flow as `AccumulateTaxBase` counts, times the commodity's rate. Writing the
/// result is the caller's.
void ApplyTaxMargins(Matrix& x, int rows, int cols, const IntVector& flags, const Vector& importShares, int border,
                     int specialColumn, int g, const Matrix& rates);

/// One margin file computed and not yet written.
struct MarginTable {
  std::string path;
  std::string description;
  Matrix x;
  int rows = 0;
  int cols = 0;
};

/// The tax margins as long work: the Federal rates, the State/Local rates, then the margins
/// of one file per step, all in memory; the last step writes the tax system, the six
/// exemption files and the eight margin files. A failure (after its message) or an abort
/// before the last step writes nothing, so the data folder keeps one consistent set; a
/// failed write in the last step leaves the files written before it. The inputs must
/// outlive the run.
class TaxMarginRun final : public StepWork {
 public:
  TaxMarginRun(Session& session, const TaxMarginInputs& inputs);

  void Start() override;
  void Step() override;
  void Abort() override;
  bool Finished() const override { return finished_; }
  WorkProgress Progress() const override;

  /// Every file has been written.
  bool Written() const { return written_; }
  bool Aborted() const { return aborted_; }
  /// The bases and rates of both governments, once their passes have run.
  const TaxRateTables& Rates() const { return tables_; }

 private:
  bool RunStep(int step);
  bool ComputeMargins(std::size_t file);
  bool WriteAll();

  Session& session_;
  const TaxMarginInputs& inputs_;
  TaxRateTables tables_;
  std::array<GovernmentTaxFlags, 2> flags_;
  std::vector<MarginTable> margins_;
  int next_ = 0;  ///< the step to run next
  bool finished_ = false;
  bool written_ = false;
  bool aborted_ = false;
};

/// The whole computation (a TaxMarginRun run to its end) into the data folder, under the
/// hourglass. `tables`, when given, receives the bases and rates.
bool WriteTaxMarginFiles(Session& session, const TaxMarginInputs& inputs, TaxRateTables* tables = nullptr);

/// Reads what "O&K" needs besides the window's choices: the tax system from INDIRECT.TAX (the
/// default code when the file is missing), the six exemption lists and the model data of the
/// benchmark files. False after the message of what failed; a code file holding a value
/// outside its choices fails too.
bool ReadTaxMarginInputs(Session& session, TaxMarginInputs& inputs);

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
