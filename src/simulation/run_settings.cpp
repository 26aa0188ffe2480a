#include "simulation/run_settings.h"

#include "common/numbers.h"
#include "model/session.h"

namespace parvane {

bool ReadTolerance(Session& session, std::string_view text, double& tolerance) {
  const std::optional<double> value = ParseNumber(text);
  if (!value || *value <= 0) {
    session.ui.Show("The error tolerance must be a positive number", session.workspace.MessageTitle,
                    MessageIcon::Warning);
    return false;
  }
  tolerance = *value;
  return true;
}

bool ApplyRunSettings(Session& session, const RunSettings& settings) {
  double tolerance = 0;
  if (!ReadTolerance(session, settings.toleranceText, tolerance)) return false;
  session.model.ModelDescription = settings.description;
  session.model.Tolerance = tolerance;
  ReadInstrumentChoices(settings.instruments, session.model);
  return true;
}

}  // namespace parvane
