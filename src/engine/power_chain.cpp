#include "engine/power_chain.h"

#include "common/ui.h"
#include "model/session.h"

namespace parvane {

bool ShowPowerError(Session& session, const PowerChain& power) {
  if (!power.Failed()) return false;
  session.ui.SetBusy(false);
  session.ui.Show(PowerErrorText(power.Error()), session.workspace.MessageTitle, MessageIcon::Error,
                  MessageButtons::Ok);
  return true;
}

}  // namespace parvane
