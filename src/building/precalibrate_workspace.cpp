#include "building/precalibrate_workspace.h"

#include "building/precalibration.h"
#include "common/file_lookup.h"
#include "model/benchmark_files.h"
#include "building/prepare_benchmark.h"

namespace parvane {

namespace {

std::optional<std::vector<std::string>> NamesFromFile(Session& session, const char* fileName) {
  for (const std::string* folder : {&session.workspace.ScratchFolder, &session.workspace.DataFolder}) {
    const auto path = FindFileNoCase(*folder, fileName);
    int count = 0;
    NameList names;
    if (!path || !ReadHeadingFile(session, *path, count, names)) continue;
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(names(k));
    return out;
  }
  return std::nullopt;
}

}  // namespace

RenamedAggregates NamesFromWorkspace(Session& session) {
  RenamedAggregates renamed;
  for (const AggregationList list : kAggregationLists)
    renamed[static_cast<std::size_t>(list)] = NamesFromFile(session, ListInfo(list).namesFile);
  return renamed;
}

bool PreCalibrateWorkspace(Session& session, bool killScratchFiles, const SchemePreparationOptions& options) {
  const PreparedSchemes prepared = PrepareSchemesForPreCalibration(session, options);
  if (prepared.outcome != PreparedSchemes::Outcome::Ready) return false;
  const auto& entries = [&](AggregationList list) -> const IntVector& {
    return prepared.schemes[static_cast<std::size_t>(list)].entries;
  };
  const AggregationSchemes schemes{entries(AggregationList::Industries), entries(AggregationList::Goods),
                                   entries(AggregationList::Households)};
  return PrepareBenchmark(session, schemes, killScratchFiles) && PreCalibrate(session, killScratchFiles);
}

}  // namespace parvane
