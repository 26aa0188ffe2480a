#pragma once
// Powers taken one after another for one figure (a CES index, a calibrated share) that fail
// as a whole: the first power that cannot be taken is kept as the figure's error, and every
// later power of the chain gives 0 without being taken, so one bad elasticity is one error and
// not one per term. Nothing is shown here: the caller, which knows the industry or agent the
// figure is for, shows the error with ShowPowerError and then its own message.

#include <string_view>

#include "engine/kernels.h"

namespace parvane {

struct Session;

class PowerChain {
 public:
  /// a^b, or 0 once a power of this chain has failed (this one included).
  double operator()(double a, double b) {
    if (Failed()) return 0;
    const PowerResult result = Power(a, b);
    error_ = result.error;
    return result.value;
  }
  bool Failed() const { return error_ != PowerError::kNone; }
  PowerError Error() const { return error_; }

 private:
  PowerError error_ = PowerError::kNone;
};

/// When `power` failed, shows why (PowerErrorText, with the error icon under `title`, the
/// busy pointer off first) and returns true; else false.
bool ShowPowerError(Session& session, std::string_view title, const PowerChain& power);

}  // namespace parvane
