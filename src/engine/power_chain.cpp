/*
 * Shows the first power that a chain failed to take as an error message, with the busy pointer
 * off, and says whether it did.
 */
#include "engine/power_chain.h"

#include "common/ui.h"
#include "model/session.h"

namespace parvane {

bool ShowPowerError(Session& session, std::string_view title, const PowerChain& power) {
  if (!power.Failed()) return false;
  session.ui.SetBusy(false);
  session.ui.Show(PowerErrorText(power.Error()), title, MessageIcon::Error,
                  MessageButtons::Ok);
  return true;
}

}  // namespace parvane
