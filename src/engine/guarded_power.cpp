/*
 * Reports a failed power: busy pointer off, the kernel's message shown, then the store's MathError
 * flag set.
 */
#include "engine/guarded_power.h"

#include "common/ui.h"
#include "model/session.h"

namespace parvane::detail {

void ReportPowerError(Session& session, PowerError error) {
  session.ui.SetBusy(false);
  session.ui.Show(PowerErrorText(error), session.workspace.MessageTitle, MessageIcon::Error, MessageButtons::Ok);
  session.model.MathError = true;
}

}  // namespace parvane::detail
