#pragma once
// The program's texts for the ends of a solve and of its account steps, in one table, and
// the one place that shows them.

#include <string>
#include <string_view>

#include "common/ui.h"
#include "engine/solve_status.h"
#include "model/model_store.h"

namespace parvane {

struct Session;

/// A message as it is shown: text, icon, and whether it carries the caller's title
/// (otherwise it has no title).
struct SolveMessage {
  std::string text;
  MessageIcon icon = MessageIcon::None;
  bool titled = false;
};

/// The message for `outcome` ("" for a solve under way, converged or aborted: those say
/// nothing). Subjects are named from the store; the unrealistic exchange rate is the store's;
/// the market figures come from `summary`.
SolveMessage MessageForOutcome(const ModelStore& store, const SolveOutcome& outcome,
                               const SolverSummary& summary = {});

/// Shows the message of a failed outcome: a failed power's own message first ("Illegal
/// exponentiation." or "Overflow in exponentiation.", error icon, with the busy pointer off),
/// then the outcome's, both under `title` where titled. True when the outcome is not a failure
/// (nothing shown).
bool ReportSolveOutcome(Session& session, std::string_view title, const SolveOutcome& outcome,
                        const SolverSummary& summary = {});

}  // namespace parvane
