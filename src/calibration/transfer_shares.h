#pragma once
// The transfer shares of the two governments at the benchmark, and the test that each
// government pays out exactly what it receives.

namespace parvane {

struct Session;
struct ModelStore;

/// TransferShares(g, a) for both governments and all agents, from the benchmark revenues,
/// the State/Local transfers, the income taxes in IncomeTaxPaid and the disposable incomes,
/// as shares of the paying government's total income (0 when that income is 0); column 0
/// holds the revenues. Also the two governments' GrossIncome.
void ComputeTransferShares(ModelStore& store);

/// Warns, naming the household and the figures, of every household whose calibrated
/// transfer share is negative: the model's transfers are payments to the household, and a
/// negative one is a lump-sum tax made up to close its benchmark budget. The calibration
/// goes on.
void WarnNegativeTransfers(Session& session);

/// False, after "Transfer payments by "<government>" unbalance its budget. ", when a
/// government's shares of agents 1..A differ from 1 by more than 0.0001; the Federal
/// government is tested first and only the first failure is shown.
bool CheckTransferBudgets(Session& session);

}  // namespace parvane
