// The base case record: what a scenario needs of its base case besides the model it starts
// from, kept beside the sequence files so that the scenario can be run in a later session.
//
//   line 1  "Parvane base case"
//   line 2  N, BiologicalRatio, InitialGrowthRate, ExogenousGrowth, ConstantTaxRates(0), (1)
//   then    one line per period p = 0..N: GrowthRate(p), BaseRevenue(p, 0), BaseRevenue(p, 1)

#include <string>

#include "common/text_file.h"
#include "common/texts.h"
#include "model/session.h"
#include "shell/paths.h"
#include "simulation/dynamic_run.h"

namespace parvane {

namespace {

constexpr char kRecordHeading[] = "Parvane base case";

void ReportRecordError(Session& session, const std::string& path, const std::string& error) {
  session.ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
}

}  // namespace

bool SaveBaseCaseRecord(Session& session, const DynamicSettings& d, const std::string& folder) {
  const std::string path = folder + kBaseCaseRecordName;
  try {
    SafeFileWriter out(path);
    out.Line(kRecordHeading);
    out.Values({static_cast<double>(d.NumPeriods), d.BiologicalRatio, d.InitialGrowthRate,
                d.ExogenousGrowth ? 1.0 : 0.0, d.ConstantTaxRates[0] ? 1.0 : 0.0, d.ConstantTaxRates[1] ? 1.0 : 0.0});
    for (int p = 0; p <= d.NumPeriods; ++p)
      out.Values({d.GrowthRate.at(p), d.BaseRevenue(p, 0), d.BaseRevenue(p, 1)});
    out.Commit();
    return true;
  } catch (const FileError& e) {
    ReportRecordError(session, path, e.what());
    return false;
  }
}

bool LoadBaseCaseRecord(Session& session, DynamicSettings& settings, const std::string& folder) {
  const std::string path = folder + kBaseCaseRecordName;
  if (!FileExists(path)) {
    session.ui.Show("No base case in " + folder, session.workspace.MessageTitle, MessageIcon::Warning);
    return false;
  }
  try {
    ValueReader in(path);
    if (in.Line() != kRecordHeading) throw FileError("This is not a base case record.");
    DynamicSettings d;
    d.NumPeriods = in.Count(0, kMaxPeriods, "the number of periods");
    d.BiologicalRatio = in.Number();
    d.InitialGrowthRate = in.Number();
    d.ExogenousGrowth = in.Number() != 0;
    d.ConstantTaxRates = {in.Number() != 0, in.Number() != 0};
    d.GrowthRate.assign(static_cast<std::size_t>(d.NumPeriods) + 1, 0.0);
    d.BaseRevenue.Redim(d.NumPeriods, 1);
    for (int p = 0; p <= d.NumPeriods; ++p) {
      d.GrowthRate[p] = in.Number();
      d.BaseRevenue(p, 0) = in.Number();
      d.BaseRevenue(p, 1) = in.Number();
    }
    settings = std::move(d);
    return true;
  } catch (const FileError& e) {
    ReportRecordError(session, path, e.what());
    return false;
  }
}

}  // namespace parvane
