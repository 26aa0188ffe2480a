#pragma once
// The logic of the window in which the analyst states how the Federal and State/Local
// indirect taxes work: the option groups (method, base, border adjustment per government),
// the six exemption lists, the status line, the printed summary, and "O&K", which writes the
// tax system, the exemption files and the eight tax margin files. The view renders this state
// and forwards clicks; it closes itself when `IsClosed()` turns true.

#include <array>
#include <string>
#include <vector>

#include "building/tax_margins.h"
#include "model/session.h"

namespace parvane {

inline constexpr char kTaxWindowCaption[] = "Specify the Indirect Tax System";
inline constexpr char kTaxFrameCaption[] = "Indirect Tax Margin Specifications";
inline constexpr char kFormNotPrinted[] = "The form could not be printed";
inline constexpr int kTaxHelpCount = 15;
/// Width of each name column of the printed summary.
inline constexpr std::size_t kTaxPrintColumnWidth = 20;

/// Status-line indices of the controls.
enum TaxHelp : int {
  kHelpFederalGoods = 0,
  kHelpStateGoods = 1,
  kHelpStateIndustries = 2,
  kHelpFederalIndustries = 3,
  kHelpFederalGovernment = 4,
  kHelpStateGovernment = 5,
  kHelpCancel = 6,
  kHelpPrint = 7,
  kHelpFederalMethod = 8,
  kHelpStateMethod = 9,
  kHelpFederalBase = 10,
  kHelpStateBase = 11,
  kHelpFederalBorder = 12,
  kHelpStateBorder = 13,
  kHelpOk = 14,
};

/// Status-line text of control `index` (0..14); empty for any other index.
std::string TaxHelpText(int index);

class TaxSystem {
 public:
  explicit TaxSystem(Session& session);

  /// Runs whenever the window becomes active (and when it loads): reloads the tax system and
  /// the six lists from the data folder, discarding unconfirmed choices, and prepares the
  /// benchmark (import shares, margins, CFT.SCR and FD.SCR). False, with the window closed,
  /// when a heading file cannot be read or the benchmark cannot be prepared.
  bool Activate();

  /// "O&K": computes the tax margins as long work run by `drive` (RunToEnd when empty),
  /// writes everything and closes the window, also on failure (after its message). An abort
  /// writes nothing and leaves the window open with the choices as they were. False when
  /// nothing was written or the window was not ready.
  bool Ok(const WorkDriver& drive = {});
  /// "&Cancel": closes the window without writing anything.
  void Cancel();
  bool IsClosed() const { return closed_; }

  // ---- option groups ----
  const IndirectTaxSystem& System() const { return inputs_.system; }
  /// Choosing Turnover also chooses the GNP base, the only one a turnover tax has.
  void SelectMethod(int g, TaxMethod method);
  /// Ignored (false) while the government's method is Turnover.
  bool SelectBase(int g, TaxBase base);
  bool BaseChoiceEnabled(int g) const;
  void SelectBorder(int g, TaxBorder border);

  // ---- exemption lists ----
  const ExemptionList& List(int k) const { return inputs_.lists.at(static_cast<std::size_t>(k)); }
  /// Marks item `item` (0-based) of list k exempt or taxed; out-of-range items are ignored.
  void SetExempt(int k, int item, bool exempt);

  // ---- status line ----
  void ShowHelp(int index) { status_ = TaxHelpText(index); }
  void ClearHelp() { status_.clear(); }
  const std::string& StatusText() const { return status_; }

  // ---- printing ----
  /// The summary printed below the image of the window: three columns (the first empty),
  /// the names of the exempt goods, industries and government activities of each
  /// government side by side, each name column left-justified in 20 characters.
  std::vector<std::array<std::string, 3>> PrintTable() const;
  /// Tells the user that the image of the window could not be printed.
  void ReportPrintFailure();

  /// Bases and rates of the last successful "O&K".
  const TaxRateTables& Rates() const { return rates_; }

 private:
  Session& session_;
  TaxMarginInputs inputs_;
  TaxRateTables rates_;
  std::string status_;
  bool ready_ = false;
  bool closed_ = false;
};

}  // namespace parvane
