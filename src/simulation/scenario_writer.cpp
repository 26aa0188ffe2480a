/*
 * Turns the difference between a model before and after editing into lines of a scenario file and
 * writes them out. ScenarioLines emits a description line, shock lines per changed table cell,
 * border and regime lines, and lines for newly checked instruments, then always the tolerance and
 * the method unless it is auto. WriteScenarioFile puts a header line first and commits the file
 * only after every line is written.
 */
#include "simulation/scenario_writer.h"

#include "common/numbers.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/session.h"
#include "simulation/instrument_choices.h"
#include "simulation/shock_table_catalogue.h"
#include "simulation/shock_tables.h"

namespace parvane {

namespace {

// Any g other than 0 is named "state".
const char* GovernmentName(int g) { return g == 0 ? "federal" : "state"; }

/// Shock lines of the editable cells of `table` whose values differ.
void AddTableShocks(ModelStore& before, ModelStore& after, int table, std::vector<std::string>& lines) {
  // Both stores are taken by non-const reference because building a table writes into the store.
  const ShockTableData was = BuildShockTable(before, table);
  const ShockTableData is = BuildShockTable(after, table);
  const int totalRow = TotalRowOf(is);
  // Fixed rows, the label column 0, the total row and cells without a value are skipped; values
  // are compared exactly, and a change gives a line such as "shock 3:5:2 = 1.5".
  for (int r = is.grid.FixedRows(); r < is.grid.Rows(); ++r) {
    if (r == totalRow) continue;
    for (int c = 1; c < is.grid.Cols(); ++c) {
      if (!CellHasValue(after, is, r, c)) continue;
      const double value = is.values(r, c);
      if (value == was.values(r, c)) continue;
      lines.push_back("shock " + std::to_string(table) + ":" + std::to_string(r) + ":" + std::to_string(c) + " = " +
                      FormatFileNumber(value));
    }
  }
}

}  // namespace

std::vector<std::string> ScenarioLines(const ModelStore& before, const ModelStore& after, const RunSettings& settings) {
  // Building a table reads the border principles into the store: the copies take that.
  ModelStore was = before;
  ModelStore is = after;
  std::vector<std::string> lines;
  // The description is compared with the original model's, not with the copy.
  if (settings.description != before.ModelDescription) lines.push_back("description " + settings.description);
  for (int table = 0; table < kNumShockTables; ++table) AddTableShocks(was, is, table, lines);
  // A nonzero adjustment is written as "origin", zero as "destination".
  for (int g = 0; g <= 1; ++g)
    if (is.BorderAdjustment(g) != was.BorderAdjustment(g))
      lines.push_back(std::string("border ") + GovernmentName(g) + ":" +
                      (is.BorderAdjustment(g) != 0 ? "origin" : "destination"));
  if (is.ExchangeRateRegime != was.ExchangeRateRegime)
    lines.push_back(std::string("regime ") + (is.ExchangeRateRegime != 0 ? "fixed" : "flexible"));
  // Boxes are compared with the original model's own choices, so only boxes newly checked and
  // enabled give a line; unchecking an instrument is not written.
  const InstrumentChoices own = ShowInstrumentChoices(before);
  for (int g = 0; g <= 1; ++g)
    for (int row = 0; row < kInstrumentRows; ++row) {
      const InstrumentBox& box = settings.instruments[g][row];
      if (box.enabled && box.checked && !own[g][row].checked)
        lines.push_back(std::string("instrument ") + GovernmentName(g) + ":" + std::to_string(row));
    }
  // The tolerance is always written, even when it is unchanged.
  lines.push_back("tolerance " + FormatFileNumber(settings.solver.tolerance));
  if (settings.solver.method != SolveMethod::kAuto)
    lines.push_back(std::string("method ") + SolveMethodName(settings.solver.method));
  return lines;
}

bool WriteScenarioFile(Session& session, const std::string& path, const std::vector<std::string>& lines) {
  try {
    SafeFileWriter writer(path);
    writer.Line("# Written by the simulation window: the changes to " + session.model.ModelFileName);
    for (const std::string& line : lines) writer.Line(line);
    writer.Commit();
    return true;
  } catch (const FileError& error) {
    session.ui.Show(path + kCR + error.what(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
}

}  // namespace parvane
