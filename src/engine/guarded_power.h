#pragma once
// Exponentiation for the windows and operations that report a failed power themselves:
// calibration, results and the model check. The message is the kernel's; the caller adds
// its own (which industry or agent) after testing the store's MathError flag.

#include "engine/kernels.h"

namespace parvane {

struct Session;

namespace detail {
/// Shows the power's message (error icon, the window's MessageTitle, busy pointer off) and
/// sets session.model.MathError.
void ReportPowerError(Session& session, PowerError error);
}  // namespace detail

/// a^b. On an error (see PowerError) the message is shown, session.model.MathError is set and
/// 0 is returned. The flag is never cleared here: callers test it after a call or a loop of
/// calls.
inline double GuardedPower(Session& session, double a, double b) {
  const PowerResult result = Power(a, b);
  if (result.error != PowerError::kNone) detail::ReportPowerError(session, result.error);
  return result.value;
}

}  // namespace parvane
