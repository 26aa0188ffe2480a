// The base case record (BASE_RUN.TXT) beside a sequence of two periods whose files are
// copies of the sample: what is accepted holds values in range, and saved again it reads
// back the same.

#include <cmath>
#include <filesystem>

#include "fuzz_support.h"
#include "simulation/dynamic_run.h"
#include "simulation/simulation_state.h"

using namespace parvane;

namespace {

// The static initializer copies the sample model and data files under the period names BASE_000
// and BASE_001 once per process, so the loaded record always has these two periods beside it.
void PrepareSequence() {
  static const bool copied = [] {
    for (const char* period : {"BASE_000", "BASE_001"}) {
      fuzz::CopySample("SAMPLE.VZM", std::string(period) + ".VZM");
      fuzz::CopySample("SAMPLE.CFF", std::string(period) + ".CFF");
    }
    return true;
  }();
  (void)copied;
}

void CheckInRange(const DynamicSettings& d) {
  // Each period from 0 to NumPeriods inclusive has a growth rate, so GrowthRate must hold
  // NumPeriods + 1 entries; with NumPeriods 1 that is 2 entries, and BaseRevenue columns 0 and 1
  // are checked for each of them.
  fuzz::Require(d.NumPeriods >= 0 && d.NumPeriods <= kMaxPeriods, "the last period is out of range");
  fuzz::Require(d.BiologicalRatio >= 0 && d.BiologicalRatio <= 1, "the biological growth ratio is out of range");
  fuzz::Require(std::isfinite(d.InitialGrowthRate) && d.InitialGrowthRate > -1, "the growth rate is out of range");
  fuzz::Require(d.GrowthRate.size() == static_cast<std::size_t>(d.NumPeriods) + 1, "growth rates do not match the periods");
  for (int p = 0; p <= d.NumPeriods; ++p)
    fuzz::Require(d.GrowthRate[p] > -1 && std::isfinite(d.BaseRevenue(p, 0)) && std::isfinite(d.BaseRevenue(p, 1)),
                  "a period's record is out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullUi ui;
  PrepareSequence();
  Session session(ui);
  fuzz::WriteInput(kBaseCaseRecordName, data, size);
  DynamicSettings read;
  // A refused record ends the run quietly.
  if (!LoadBaseCaseRecord(session, read, fuzz::Folder())) return 0;
  CheckInRange(read);
  // Saving into the same folder replaces the input file, so the load that follows reads what
  // SaveBaseCaseRecord wrote.
  fuzz::Require(SaveBaseCaseRecord(session, read, fuzz::Folder()), "an accepted record cannot be saved again");
  DynamicSettings again;
  fuzz::Require(LoadBaseCaseRecord(session, again, fuzz::Folder()), "a saved record does not read back");
  // The reread is compared on NumPeriods, GrowthRate and BiologicalRatio only.
  fuzz::Require(again.NumPeriods == read.NumPeriods && again.GrowthRate == read.GrowthRate &&
                    again.BiologicalRatio == read.BiologicalRatio,
                "a saved record reads back other values");
  return 0;
}
