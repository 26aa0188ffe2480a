/*
 * Turns each government's payments into shares of its gross income: first the money transfers are
 * built from the benchmark, then divided by the paying government's income. Agents 1..H are
 * households, H + 1 the Federal and H + 2 the State/Local government. Column 0 keeps each
 * government's achieved revenue in money. The warning and budget checks read the shares
 * afterwards, so ComputeTransferShares must run first.
 */
#include "calibration/transfer_shares.h"

#include <cmath>

#include "calibration/calibration_support.h"
#include "common/numbers.h"
#include "common/ui.h"
#include "model/session.h"

namespace parvane {

namespace {

using government::kFederal;
using government::kStateLocal;
constexpr double kBudgetTolerance = 0.0001;

/// The transfers in money, before they become shares.
void ComputeTransfers(ModelStore& store) {
  const int households = store.NumHouseholds;
  const int federalAgent = households + 1;
  const int stateAgent = households + 2;
  store.TransferShares(kFederal, 0) = store.AchievedRevenue(kFederal);
  store.TransferShares(kStateLocal, 0) = store.AchievedRevenue(kStateLocal);
  for (int g = kFederal; g <= kStateLocal; ++g) {
    store.TransferShares(g, federalAgent) = 0;
    store.TransferShares(g, stateAgent) = 0;
  }

  double stateTransfers = 0;
  for (int h = 1; h <= households; ++h) {
    // State/Local transfers to households come straight from the benchmark data.
    store.TransferShares(kStateLocal, h) = store.EndowmentExtra(1, h);
    stateTransfers += store.TransferShares(kStateLocal, h);
  }
  // Example: revenue 100, own spending 70 and transfers 20 give a surplus of 10 paid to the
  // Federal government; transfers of 40 give -10, a Federal grant of 10.
  const double surplus =
      store.AchievedRevenue(kStateLocal) - store.DisposableIncome(stateAgent) - stateTransfers;
  if (surplus > 0) {
    store.TransferShares(kStateLocal, federalAgent) = surplus;
  } else {
    store.TransferShares(kFederal, stateAgent) = -surplus;
  }

  // Whatever a household spends beyond its income after taxes and State/Local transfers
  // comes from the Federal government.
  for (int h = 1; h <= households; ++h) {
    // Example: disposable income 90, taxes 15 and 5, gross income 100 and a State transfer of 4
    // give a Federal transfer of 6; a negative value acts as a lump-sum tax.
    store.TransferShares(kFederal, h) = store.DisposableIncome(h) + store.IncomeTaxPaid(kFederal, h) +
                                        store.IncomeTaxPaid(kStateLocal, h) - store.GrossIncome(h) -
                                        store.TransferShares(kStateLocal, h);
  }

  // Each government's gross income is its revenue plus what the other government pays it; its own
  // spending becomes its transfer to itself.
  store.GrossIncome(federalAgent) =
      store.TransferShares(kFederal, 0) + store.TransferShares(kStateLocal, federalAgent);
  store.TransferShares(kFederal, federalAgent) = store.DisposableIncome(federalAgent);
  store.GrossIncome(stateAgent) =
      store.TransferShares(kStateLocal, 0) + store.TransferShares(kFederal, stateAgent);
  store.TransferShares(kStateLocal, stateAgent) = store.DisposableIncome(stateAgent);
}

}  // namespace

void ComputeTransferShares(ModelStore& store) {
  ComputeTransfers(store);
  const int households = store.NumHouseholds;
  for (int g = kFederal; g <= kStateLocal; ++g) {
    const double income = store.GrossIncome(households + 1 + g);
    for (int a = 1; a <= store.NumAgents; ++a) {
      // The loop starts at agent 1, so column 0 stays in money; a government with zero income gets
      // all-zero shares.
      store.TransferShares(g, a) = income == 0 ? 0 : store.TransferShares(g, a) / income;
    }
  }
}

void WarnNegativeTransfers(Session& session) {
  const ModelStore& store = session.model;
  const int households = store.NumHouseholds;
  for (int g = kFederal; g <= kStateLocal; ++g) {
    const double total = store.GrossIncome(households + 1 + g);
    const std::string government = g == kFederal ? "Federal" : "State/Local";
    for (int h = 1; h <= households; ++h) {
      const double share = store.TransferShares(g, h);
      // The negated test also skips NaN shares.
      if (!(share < 0)) continue;
      calibration_detail::ShowWarning(
          session, store.AgentName(h) + ": calibrated " + government + " transfer share =" + Str(share) +
                       " (a transfer of" + Str(share * total) + " on a gross income of" + Str(store.GrossIncome(h)) +
                       ")." + kCR + "A negative transfer is a lump-sum tax that closes the household's budget; " +
                       "check its income taxes, transfers and spending in the benchmark data.");
    }
  }
}

bool CheckTransferBudgets(Session& session) {
  const ModelStore& store = session.model;
  for (int g = kFederal; g <= kStateLocal; ++g) {
    double total = 0;
    for (int a = 1; a <= store.NumAgents; ++a) total += store.TransferShares(g, a);
    // Shares sum to 1 when payments equal income; a NaN total also fails, and the State/Local
    // budget is not checked once the Federal one fails.
    if (!(std::fabs(total - 1) <= kBudgetTolerance)) {
      const std::string& name = store.AgentName(store.NumHouseholds + 1 + g);
      calibration_detail::ShowWarning(session, "Transfer payments by " +
                                                   calibration_detail::Quoted(name) +
                                                   " unbalance its budget. ");
      return false;
    }
  }
  return true;
}

}  // namespace parvane
