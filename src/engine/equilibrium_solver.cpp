/*
 * Keeps the input coefficients and the price model in step with the import shares, and drives an
 * equilibrium solve one step at a time. Unless the standard method is chosen, a Newton-type solve
 * runs first. When it converges, its Jacobian is kept for the next Start and the standard
 * iteration's closing stage finishes the solve. After a failure, the automatic method restores the
 * saved starting point and runs the standard iteration; otherwise the Newton failure is the
 * outcome. Callers call Start, then Step until Finished, and read Outcome and Summary.
 */
#include "engine/equilibrium_solver.h"

#include "engine/kernels.h"
#include "engine/standard_iteration.h"

namespace parvane {

void SplitInputCoefficients(ModelStore& m) {
  const int n = m.NumIndustries;
  for (int i = 1; i <= n; ++i) {
    const double share = m.ImportShare(i);
    for (int j = 1; j <= n; ++j) {
      // Recombining first makes the split depend only on the current share. Example: domestic 0.3,
      // imported 0.1 and share 0.25 give total 0.4, split into 0.1 imported and 0.3 domestic.
      const double total = m.DomesticInputCoef(i, j) + m.ImportedInputCoef(i, j);
      m.ImportedInputCoef(i, j) = share * total;
      m.DomesticInputCoef(i, j) = total - m.ImportedInputCoef(i, j);
    }
  }
}

void FillPriceModel(ModelStore& m) {
  const int n = m.NumIndustries;
  Matrix& pm = m.PriceModelMatrix;
  if (pm.UpperRow() < n || pm.UpperCol() < n) pm.Redim(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j)
      pm(i, j) = -m.DomesticInputCoef(j, i) * m.TaxFactors(j, m.IntermediateTaxBase + i);
    pm(i, i) = 1 + pm(i, i) - m.StateTaxRates(i, tax_item::kOutput);
  }
}

bool BuildPriceModel(ModelStore& m) {
  FillPriceModel(m);
  return DecomposeMatrix(m.NumIndustries, m.PriceModelMatrix);
}

EquilibriumSolver::EquilibriumSolver(ModelStore& store, const SolverOptions& options)
    : store_(store), options_(options), iteration_(std::make_unique<Iteration>(store, options)) {}
EquilibriumSolver::~EquilibriumSolver() = default;

void EquilibriumSolver::Start() {
  newton_.reset();
  startingPoint_.reset();
  outcome_ = SolveOutcome();
  // The automatic method reports Newton until AfterNewton falls back to the standard iteration.
  methodUsed_ = options_.method == SolveMethod::kStandard ? SolveMethod::kStandard : SolveMethod::kNewton;
  newtonEvaluations_ = 0;
  newtonResidual_ = 0;
  if (options_.method == SolveMethod::kAuto) startingPoint_ = std::make_unique<SolveStartingPoint>(store_);
  iteration_->Start();
  if (options_.method != SolveMethod::kStandard)
    newton_ = std::make_unique<NewtonSolve>(store_, *iteration_, options_, lastJacobian_ ? &*lastJacobian_ : nullptr);
}

void EquilibriumSolver::Step() {
  if (Finished()) return;
  if (!newton_) {
    iteration_->Step();
    return;
  }
  newton_->Step();
  if (newton_->Finished()) AfterNewton();
}

void EquilibriumSolver::AfterNewton() {
  newtonEvaluations_ = newton_->Evaluations();
  newtonResidual_ = newton_->LargestResidual();
  if (newton_->Converged()) {
    if (std::optional<NewtonJacobian> jacobian = newton_->Jacobian()) lastJacobian_ = std::move(*jacobian);
    // A converged Newton point is finished by the iteration's closing stage, not by Newton itself.
    iteration_->StartClosingStage();
  } else if (startingPoint_) {
    methodUsed_ = SolveMethod::kStandard;
    startingPoint_->Restore(store_);
    iteration_->Start();
  } else {
    outcome_ = newton_->Failure();
  }
  newton_.reset();
}

void EquilibriumSolver::Abort() {
  if (newton_) {
    newton_.reset();
    outcome_ = Failure(SolveStatus::kAborted);
  }
  iteration_->Abort();
}

bool EquilibriumSolver::Finished() const {
  if (newton_) return false;
  return outcome_.status != SolveStatus::kRunning || iteration_->Finished();
}

const SolveOutcome& EquilibriumSolver::Outcome() const {
  return outcome_.status != SolveStatus::kRunning ? outcome_ : iteration_->Outcome();
}

const SolverSummary& EquilibriumSolver::Summary() const {
  summary_ = iteration_->Statistics();
  summary_.priceFactorizations = iteration_->PriceFactorizations();
  summary_.leontiefFactorizations = iteration_->LeontiefFactorizations();
  summary_.method = methodUsed_;
  summary_.newtonEvaluations = newton_ ? newton_->Evaluations() : newtonEvaluations_;
  summary_.newtonResidual = newton_ ? newton_->LargestResidual() : newtonResidual_;
  return summary_;
}

int EquilibriumSolver::Progress() const {
  // Newton's progress is scaled to 90 percent, so 50 shows as 45.
  return newton_ ? newton_->Progress() * 9 / 10 : iteration_->Progress();
}

int EquilibriumSolver::CountDown() const {
  // The caption counts down while the Newton-type method closes in, as the stages would.
  return newton_ ? 12 - newton_->Progress() * 12 / 100 : iteration_->CountDown();
}

}  // namespace parvane
