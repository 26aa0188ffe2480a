// Assumptions files (.CAL) read against the sample's pre-calibrated data.

#include "calibration/assumptions_file.h"
#include "common/text_file.h"
#include "fuzz_support.h"
#include "model/model_file.h"

using namespace parvane;

namespace {

// The session and the opened sample are static, so the sample data file is opened once per process
// and every input is read against the same model; Require still checks the one result on each call
// and aborts if that open failed.
const ModelStore& SampleData() {
  static NullUi ui;
  static Session session(ui);
  static const bool opened = OpenDataFile(session, fuzz::CopySample("SAMPLE.CFF", "SAMPLE.CFF"));
  fuzz::Require(opened, "the sample data file does not open");
  return session.model;
}

// The checks are chained with &&, so one non-finite value in any field, agent, industry,
// government or marginal rate fails the whole input with a single abort.
void CheckFinite(const CalibrationAssumptions& a) {
  bool finite = std::isfinite(a.calibrationSetting) && std::isfinite(a.savingGoodPrice);
  for (const auto& agent : a.agents)
    finite = finite && std::isfinite(agent.beta) && std::isfinite(agent.omega) && std::isfinite(agent.subBeta);
  for (const auto& industry : a.industries)
    finite = finite && std::isfinite(industry.exportElasticity) && std::isfinite(industry.armington) &&
             std::isfinite(industry.sigma);
  for (const auto& g : a.governments) {
    finite = finite && std::isfinite(g.savingExcluded) && std::isfinite(g.capitalExcluded);
    for (double rate : g.marginalRates) finite = finite && std::isfinite(rate);
  }
  fuzz::Require(finite, "an assumption read is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ModelStore& sample = SampleData();
  const std::string path = fuzz::WriteInput("SAMPLE.CAL", data, size);
  AssumptionsRead read;
  try {
    read = ReadAssumptionsFile(path, sample);
  } catch (const FileError&) {
    return 0;
  }
  // Differing counts mean the file describes an economy other than the sample's; such a file is
  // accepted but neither checked nor written back.
  if (!read.differingCounts.empty()) return 0;
  CheckFinite(read.assumptions);
  // The workbench writes the counts of the data it holds (a file may leave them 0).
  read.assumptions.numIndustries = sample.NumIndustries;
  read.assumptions.numHouseholds = sample.NumHouseholds;
  read.assumptions.numConsumerGoods = sample.NumConsumerGoods;
  try {
    // Unlike the first read, a FileError while writing or rereading is a fault: its message is
    // printed before Require aborts, so libFuzzer keeps the input.
    WriteAssumptionsFile(read.assumptions, fuzz::Folder() + "OUT.CAL");
    const AssumptionsRead again = ReadAssumptionsFile(fuzz::Folder() + "OUT.CAL", sample);
    // Only the counts are compared on the reread, not the assumption values.
    fuzz::Require(again.differingCounts.empty(), "written assumptions read back with other counts");
  } catch (const FileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fuzz::Require(false, "assumptions read cannot be written and read back");
  }
  return 0;
}
