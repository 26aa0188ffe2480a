/*
 * Turns the outcome of a solve into the text, icon and title choice of the message the user sees,
 * and shows it. MessageForOutcome picks the words for each status. It reads the names, accounts or
 * exchange rate it needs from the store and the residuals from the solver summary.
 * ReportSolveOutcome is the caller's single entry point: when a power failed, it shows that error
 * first and the status message after it.
 */
#include "engine/solve_messages.h"

#include "common/numbers.h"
#include "engine/account_texts.h"
#include "engine/model_check.h"
#include "model/session.h"

namespace parvane {

namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Plain messages are shown without the caller's title; titled ones carry it.
SolveMessage Plain(std::string text) { return {std::move(text), MessageIcon::None, false}; }
SolveMessage Titled(std::string text, MessageIcon icon) { return {std::move(text), icon, true}; }

// The default case covers the expenditure market, which every Newton phase has, and any index not
// listed.
std::string NewtonMarketName(int market) {
  switch (market) {
    case kCapitalMarket: return "the excess demand for capital";
    case kForeignExchangeMarket: return "the excess demand for foreign exchange";
    case kFederalRevenue: return "the Federal revenue off its target";
    case kStateRevenue: return "the State/Local revenue off its target";
    default: return "expenditure off benchmark GNP";
  }
}

}  // namespace

SolveMessage MessageForOutcome(const ModelStore& m, const SolveOutcome& outcome, const SolverSummary& summary) {
  // These are lambdas so that only the statuses whose subject is an industry, or an agent, look up
  // a name; what subject means differs by status.
  const auto industry = [&] { return m.IndustryName(outcome.subject); };
  const auto agent = [&] { return m.AgentName(outcome.subject); };
  switch (outcome.status) {
    case SolveStatus::kRunning:
    case SolveStatus::kConverged:
    // These statuses report nothing, so they get a default message.
    case SolveStatus::kAborted: return {};
    case SolveStatus::kSingularPriceModel: return Titled("Singular Price Model Matrix", MessageIcon::Warning);
    case SolveStatus::kSingularLeontief: return Titled("Singular Leontief Matrix", MessageIcon::Error);
    case SolveStatus::kLinearSolveFailed: return Plain(LinearSolveMessage(outcome.linear));
    case SolveStatus::kSuspectProduction: return Plain("Suspect elasticity of substitution in " + industry());
    case SolveStatus::kSuspectGoods: return Plain("Suspect elasticity of goods substitution of " + agent());
    case SolveStatus::kSuspectSaving: return Plain("Suspect elasticity of substitution for savings in " + agent());
    case SolveStatus::kSuspectLabor: return Plain("Suspect elasticity of substitution for labor in " + agent());
    case SolveStatus::kSuspectExports: return Plain("Suspect elasticity of demand for exports of " + industry());
    case SolveStatus::kSuspectArmington: return Plain(kSuspectArmingtonText + industry());
    case SolveStatus::kNegativeNetWage:
      return Titled(Quoted(agent()) + " has a negative wage after tax", MessageIcon::Error);
    case SolveStatus::kNegativeNetReturn:
      return Titled(Quoted(agent()) + " has a negative return to capital after tax", MessageIcon::Error);
    case SolveStatus::kNoDisposableIncome: return Titled(Quoted(agent()) + kNoDisposableIncomeText, MessageIcon::Error);
    case SolveStatus::kCircularTransfers: return Titled(kCircularTransfersText, MessageIcon::Error);
    // Both exchange-rate statuses share one text, followed by the rate the store holds now.
    case SolveStatus::kNonPositiveExchangeRate:
    case SolveStatus::kUnrealisticExchangeRate:
      return Titled(kUnrealisticExchangeRateText + Str(m.ExchangeRate), MessageIcon::Error);
    case SolveStatus::kExcessiveImportDuty: return Titled(kExcessiveImportDutyText + industry(), MessageIcon::Error);
    case SolveStatus::kNonPositiveWorldPrice: return Titled(kWorldPriceText + industry(), MessageIcon::Error);
    case SolveStatus::kTooManyIterations: return Titled("Too many iterations", MessageIcon::Error);
    case SolveStatus::kTooManyTargetRounds:
      return Titled("Too many iterations to meet the revenue target", MessageIcon::Error);
    // The subject is the market of the largest excess, as the Newton phase's Failure reports it.
    // The excess is multiplied by 100, so 0.0123 reads as 1.23 %.
    case SolveStatus::kNewtonStalled:
      return Titled(std::string("The Newton method found no equilibrium:") + kCR + "the largest excess is " +
                        NewtonMarketName(outcome.subject) + " (" + Str(100 * summary.newtonResidual) + " %)",
                    MessageIcon::Error);
    case SolveStatus::kNegativeOutput:
      return Titled("The solution gives " + industry() + " a negative quantity:" + kCR + "gross output =" +
                        Str(m.IndustryAccounts(outcome.subject, account::kGrossOutput)) + ", capital input =" +
                        Str(m.IndustryAccounts(outcome.subject, account::kCapital)) + ", labor input =" +
                        Str(m.IndustryAccounts(outcome.subject, account::kLabor)),
                    MessageIcon::Error);
    case SolveStatus::kNegativeLevel:
      // Without a composite label the good is named by its index, for example "good 7".
      return Titled("The solution has a negative level of " +
                        CompositeLabel(m, outcome.subject).value_or("good " + std::to_string(outcome.subject)) +
                        " =" + Str(m.GoodCoefficients(m.TotalRow, outcome.subject)),
                    MessageIcon::Error);
    case SolveStatus::kMarketsDoNotClear:
      return Titled(std::string("The solution does not clear every market at this tolerance:") + kCR +
                        "Excess demand for labor =" + Str(summary.laborExcess) + kCR +
                        "Value of aggregate excess demand =" + Str(summary.walrasValue),
                    MessageIcon::Error);
  }
  // Reached only when the status holds a value that none of the cases lists.
  return {};
}

bool ReportSolveOutcome(Session& session, std::string_view title, const SolveOutcome& outcome,
                        const SolverSummary& summary) {
  // Returns true when the outcome is ok. An abort returns false with nothing shown, because the
  // user chose it.
  if (outcome.Ok() || outcome.status == SolveStatus::kAborted) return outcome.Ok();
  // A power error is shown on its own, ahead of the status message, so the user sees the cause
  // first.
  if (outcome.powerError != PowerError::kNone) {
    session.ui.SetBusy(false);
    session.ui.Show(PowerErrorText(outcome.powerError), title, MessageIcon::Error);
  }
  const SolveMessage message = MessageForOutcome(session.model, outcome, summary);
  // A plain message is shown under an empty title.
  session.ui.Show(message.text, message.titled ? title : std::string_view(), message.icon);
  return false;
}

}  // namespace parvane
