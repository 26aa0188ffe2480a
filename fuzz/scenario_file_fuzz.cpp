// Scenario files (.SCN): what is accepted is whole: every formula can be read to its end,
// every tolerance lies in the accepted range, and no control character gets through.

#include <cmath>

#include "common/text_file.h"
#include "fuzz_support.h"
#include "simulation/simulation_controls.h"
#include "tools/expression_evaluator.h"

using namespace parvane;

namespace {

bool HasControlCharacter(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullUi ui;
  Session session(ui);
  const std::string path = fuzz::WriteInput("STUDY.SCN", data, size);
  SimulationControls controls;
  if (!ReadScenarioFile(session, path, controls)) return 0;
  for (const ShockRequest& shock : controls.shocks) {
    fuzz::Require(!FormulaTextProblem(shock.formula), "a formula with a refused character was accepted");
    fuzz::Require(!HasControlCharacter(shock.formula), "a formula holds a control character");
    fuzz::Require(shock.table >= 0 && shock.table <= 31, "a shock names no table");
    EvaluateFormula(shock.formula, 1.0);  // every text gives a value or an error
  }
  if (controls.tolerance)
    fuzz::Require(std::isfinite(*controls.tolerance) && *controls.tolerance >= kSmallestTolerance &&
                      *controls.tolerance <= kLargestTolerance,
                  "a tolerance outside the accepted range was accepted");
  if (controls.description) fuzz::Require(!HasControlCharacter(*controls.description), "a description holds a control character");
  return 0;
}
