#pragma once
// What a solve ended with, as a value: the status, whom it concerns and what caused it. The
// solver and the account steps it calls report this way; the operation that started them
// turns it into the program's message (solve_messages.h), so a window, the batch tool and a
// test each decide what to do with it.

#include <cstdint>

#include "engine/kernels.h"
#include "engine/solver_options.h"
#include "model/model_store.h"

namespace parvane {

/// The end (or the current state) of a solve or of one of its account steps.
enum class SolveStatus : std::uint8_t {
  kRunning,                  ///< nothing wrong: a solve under way, or an account step done
  kConverged,                ///< every market clears at the requested tolerance
  kSingularPriceModel,       ///< the price system cannot be decomposed
  kSingularLeontief,         ///< the quantity system cannot be decomposed
  kLinearSolveFailed,        ///< a decomposed system could not be solved (see `linear`)
  kSuspectProduction,        ///< industry `subject`: a power in its unit cost failed
  kSuspectGoods,             ///< agent `subject`: a power in its goods demand failed
  kSuspectSaving,            ///< household `subject`: a power in its saving demand failed
  kSuspectLabor,             ///< household `subject`: a power in its leisure demand failed
  kSuspectExports,           ///< industry `subject`: a power in its export demand failed
  kSuspectArmington,         ///< industry `subject`: a power in its import demand failed
  kNegativeNetWage,          ///< household `subject` keeps nothing of a marginal wage
  kNegativeNetReturn,        ///< household `subject` keeps nothing of a marginal return
  kNoDisposableIncome,       ///< household `subject` has no disposable income
  kCircularTransfers,        ///< the governments' mutual transfer shares multiply to 1
  kNonPositiveExchangeRate,  ///< no import price can be formed
  kExcessiveImportDuty,      ///< industry `subject`: an import duty of 1 or more
  kNonPositiveWorldPrice,    ///< industry `subject`: a world price of 0 or less
  kTooManyIterations,        ///< price, exchange-rate, revenue or loop rounds over the limit
  kUnrealisticExchangeRate,  ///< the exchange rate left 0.1 .. 10
  kTooManyTargetRounds,      ///< the revenue targets were not met within the limit
  kMarketsDoNotClear,        ///< labor market or Walras' law off after the closing pass
  kNegativeOutput,           ///< industry `subject`: the solution's output or a factor input is negative
  kNegativeLevel,            ///< composite column `subject`: the solution's level is negative
  kNewtonStalled,            ///< the Newton-type method found no equilibrium; `subject` names
                             ///< the market with the largest excess (see NewtonMarket)
  kAborted,                  ///< the user asked to stop
};

/// A status with its subject (an industry 1..n or an agent 1..A, 0 when it concerns nobody in
/// particular) and its cause where one lies deeper: a failed power or a refused linear solve.
struct SolveOutcome {
  SolveStatus status = SolveStatus::kRunning;
  int subject = 0;
  PowerError powerError = PowerError::kNone;
  LinearSolveStatus linear = LinearSolveStatus::kSolved;

  /// True while nothing has gone wrong (a solve under way or converged, a step done).
  bool Ok() const { return status == SolveStatus::kRunning || status == SolveStatus::kConverged; }
};

inline SolveOutcome Failure(SolveStatus status, int subject = 0, PowerError power = PowerError::kNone) {
  SolveOutcome outcome;
  outcome.status = status;
  outcome.subject = subject;
  outcome.powerError = power;
  return outcome;
}

/// The markets the Newton-type method clears, as the subject of kNewtonStalled.
enum NewtonMarket : int { kExpenditureMarket = 1, kCapitalMarket, kForeignExchangeMarket, kFederalRevenue, kStateRevenue };

}  // namespace parvane
