// The base case record: what a scenario needs of its base case besides the model it starts
// from, kept beside the sequence files so that the scenario can be run in a later session.
// It is written last, when every period is saved, and names each period's files by a
// fingerprint of their contents, so a reader can tell that the files are those of this run.
//
//   line 1  "Parvane base case"
//   line 2  N, BiologicalRatio, InitialGrowthRate, ExogenousGrowth, ConstantTaxRates(0), (1)
//   then    one line per period p = 0..N: GrowthRate(p), BaseRevenue(p, 0), BaseRevenue(p, 1)
//   then    one line per period p = 0..N: BASE_ppp.VZM, the model and data fingerprints
//   last    "end"

#include <cmath>
#include <string>
#include <vector>

#include "common/file_lookup.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/session.h"
#include "shell/paths.h"
#include "shell/workflow.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_run_files.h"

namespace parvane {

namespace {

constexpr char kRecordHeading[] = "Parvane base case";
constexpr char kRecordEnd[] = "end";

void ReportRecordError(Session& session, const std::string& path, const std::string& error) {
  session.ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
}

/// The next line of the record as exactly `count` finite numbers; throws FileError naming
/// the line otherwise.
std::vector<double> NumberLine(ValueReader& in, std::size_t count) {
  const int line = in.LineNumber();
  if (!in.HasLine()) throw FileError("Line " + std::to_string(line) + ": the record ends early.");
  ValueReader fields = ValueReader::FromText(in.Line());
  std::vector<double> numbers;
  try {
    while (numbers.size() < count) numbers.push_back(fields.Number());
  } catch (const FileError& e) {
    throw FileError("Line " + std::to_string(line) + ": " + e.what());
  }
  if (!fields.AtEnd())
    throw FileError("Line " + std::to_string(line) + ": more than " + std::to_string(count) + " numbers.");
  return numbers;
}

bool Flag(double value, int line) {
  if (value != 0 && value != 1) throw FileError("Line " + std::to_string(line) + ": a switch must be 0 or 1.");
  return value == 1;
}

void Require(bool holds, int line, const std::string& what) {
  if (!holds) throw FileError("Line " + std::to_string(line) + ": " + what);
}

}  // namespace

bool SaveBaseCaseRecord(Session& session, const DynamicSettings& d, const std::string& folder) {
  const std::string path = folder + kBaseCaseRecordName;
  try {
    const std::vector<PeriodFingerprint> files = SequenceFingerprints(folder, kBasePrefix, d.NumPeriods);
    SafeFileWriter out(path);
    out.Line(kRecordHeading);
    out.Values({static_cast<double>(d.NumPeriods), d.BiologicalRatio, d.InitialGrowthRate,
                d.ExogenousGrowth ? 1.0 : 0.0, d.ConstantTaxRates[0] ? 1.0 : 0.0, d.ConstantTaxRates[1] ? 1.0 : 0.0});
    for (int p = 0; p <= d.NumPeriods; ++p)
      out.Values({d.GrowthRate.at(p), d.BaseRevenue(p, 0), d.BaseRevenue(p, 1)});
    for (int p = 0; p <= d.NumPeriods; ++p)
      out.Line(FingerprintLine(SequenceFileName("", kBasePrefix, p), files[static_cast<std::size_t>(p)]));
    out.Line(kRecordEnd);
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
    session.ui.Show("No base case in " + folder, kSimulationMessageTitle, MessageIcon::Warning);
    return false;
  }
  try {
    ValueReader in(path, ValueReader::Separators::Commas, 1 << 20);
    if (!in.HasLine() || in.Line() != kRecordHeading) throw FileError("This is not a base case record.");
    DynamicSettings d;
    int line = in.LineNumber();
    const std::vector<double> head = NumberLine(in, 6);
    Require(head[0] == std::floor(head[0]) && head[0] >= 0 && head[0] <= kMaxPeriods, line,
            "the last period must be a whole number from 0 to " + std::to_string(kMaxPeriods) + ".");
    Require(head[1] >= 0 && head[1] <= 1, line, "the biological growth ratio must be between 0 and 1.");
    Require(head[2] > -1, line, "the growth rate must be above -1.");
    d.NumPeriods = static_cast<int>(head[0]);
    d.BiologicalRatio = head[1];
    d.InitialGrowthRate = head[2];
    d.ExogenousGrowth = Flag(head[3], line);
    d.ConstantTaxRates = {Flag(head[4], line), Flag(head[5], line)};
    d.GrowthRate.assign(static_cast<std::size_t>(d.NumPeriods) + 1, 0.0);
    d.BaseRevenue.Redim(d.NumPeriods, 1);
    for (int p = 0; p <= d.NumPeriods; ++p) {
      line = in.LineNumber();
      const std::vector<double> period = NumberLine(in, 3);
      Require(period[0] > -1, line, "the growth rate must be above -1.");
      d.GrowthRate[p] = period[0];
      d.BaseRevenue(p, 0) = period[1];
      d.BaseRevenue(p, 1) = period[2];
    }
    const std::vector<PeriodFingerprint> found = SequenceFingerprints(folder, kBasePrefix, d.NumPeriods);
    for (int p = 0; p <= d.NumPeriods; ++p) {
      line = in.LineNumber();
      const std::string name = SequenceFileName("", kBasePrefix, p);
      const std::optional<PeriodFingerprint> recorded = in.HasLine() ? ReadFingerprintLine(in.Line(), name) : std::nullopt;
      Require(recorded.has_value(), line, "expected the fingerprints of " + name + ".");
      Require(*recorded == found[static_cast<std::size_t>(p)], line,
              name + " is not the file this base case saved; run the base case again.");
    }
    line = in.LineNumber();
    Require(in.HasLine() && in.Line() == kRecordEnd && in.AtEnd(), line, "the record does not end where it should.");
    Require(!FindPathNoCase(SequenceFileName(folder, kBasePrefix, d.NumPeriods + 1)), line,
            SequenceFileName("", kBasePrefix, d.NumPeriods + 1) + " does not belong to this base case.");
    settings = std::move(d);
    return true;
  } catch (const FileError& e) {
    ReportRecordError(session, path, e.what());
    return false;
  }
}

}  // namespace parvane
