/*
 * Formats the calibration routines' messages and shows them through the session's Ui, each with a
 * single OK button.
 */
#include "calibration/calibration_support.h"

#include <string>

#include "common/ui.h"
#include "model/session.h"

namespace parvane::calibration_detail {

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

void ShowWarning(Session& session, std::string_view text) {
  session.ui.Show(text, kCalibrationMessageTitle, MessageIcon::Warning, MessageButtons::Ok);
}

void ShowPlain(Session& session, std::string_view text) {
  session.ui.Show(text, "", MessageIcon::None, MessageButtons::Ok);
}

// Builds one sentence from what is calibrated, the quoted name and the reason.
void ShowNotComputable(Session& session, std::string_view what, std::string_view name,
                       std::string_view reason) {
  ShowWarning(session,
              "Can't calibrate the " + std::string(what) + " of " + Quoted(name) + ": " + std::string(reason));
}

}  // namespace parvane::calibration_detail
