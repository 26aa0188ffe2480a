/*
 * Reads and applies run settings: tolerance text is parsed and refused unless positive, solve
 * methods map to and from names through one table, and ApplyRunSettings copies description,
 * tolerance and instrument boxes into the model after checking the tolerance.
 */
#include "simulation/run_settings.h"

#include <cctype>
#include <cmath>

#include "common/numbers.h"
#include "model/session.h"
#include "shell/workflow.h"

namespace parvane {

namespace {
void RefuseTolerance(Session& session) {
  session.ui.Show("The error tolerance must be a positive number", kSimulationMessageTitle,
                  MessageIcon::Warning);
}
}  // namespace

bool ReadTolerance(Session& session, std::string_view text, double& tolerance) {
  const std::optional<double> value = ParseNumber(text);
  // Text that is not a number and a value of zero or below both get the warning.
  if (!value || *value <= 0) {
    RefuseTolerance(session);
    return false;
  }
  tolerance = *value;
  return true;
}

namespace {
constexpr struct {
  SolveMethod method;
  const char* name;
} kMethodNames[] = {{SolveMethod::kStandard, "standard"}, {SolveMethod::kNewton, "newton"}, {SolveMethod::kAuto, "auto"}};
}  // namespace

const char* SolveMethodName(SolveMethod method) {
  for (const auto& m : kMethodNames)
    if (m.method == method) return m.name;
  // A method absent from the table falls back to "auto".
  return "auto";
}

std::optional<SolveMethod> SolveMethodNamed(std::string_view name) {
  for (const auto& m : kMethodNames) {
    // Lengths are compared first so that indexing m.name stays within the name; the table names
    // are lowercase, so only the input is folded: "NEWTON" gives kNewton.
    if (name.size() != std::string_view(m.name).size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size(); ++k)
      same = same && std::tolower(static_cast<unsigned char>(name[k])) == m.name[k];
    if (same) return m.method;
  }
  return std::nullopt;
}

bool ApplyRunSettings(Session& session, const RunSettings& settings) {
  const double tolerance = settings.solver.tolerance;
  // The check comes before any write, so a refusal leaves the model unchanged; !(tolerance > 0)
  // also rejects NaN.
  if (!(tolerance > 0) || !std::isfinite(tolerance)) {
    RefuseTolerance(session);
    return false;
  }
  session.model.ModelDescription = settings.description;
  session.model.Tolerance = tolerance;
  ReadInstrumentChoices(settings.instruments, session.model);
  return true;
}

}  // namespace parvane
