// Reading and writing a model of the largest size the aggregation allows (126 industries,
// consumer goods and households), against the bare cost of parsing the same files' numbers.

#include <benchmark/benchmark.h>

#include "common/null_ui.h"
#include "parse_floor.h"

#include <filesystem>

#include "synthetic/demo_model.h"
#include "model/model_file.h"

namespace {

using namespace parvane;

using SilentUi = NullUi;

constexpr int kLargest = 126;

const std::string& LargestModelPath() {
  static const std::string path = [] {
    const auto folder = std::filesystem::temp_directory_path() / "parvane-bench";
    std::filesystem::create_directories(folder);
    SilentUi ui;
    Session session(ui);
    BuildDemonstrationModel(session, kLargest, kLargest, kLargest);
    const std::string p = (folder / "LARGEST.VZM").string();
    SaveModelFile(session, p);
    return p;
  }();
  return path;
}

void BM_SaveLargestModel(benchmark::State& state) {
  SilentUi ui;
  Session session(ui);
  BuildDemonstrationModel(session, kLargest, kLargest, kLargest);
  const std::string path = LargestModelPath();
  for (auto _ : state) benchmark::DoNotOptimize(SaveModelFile(session, path));
}
BENCHMARK(BM_SaveLargestModel)->Unit(benchmark::kMillisecond);

void BM_ReadLargestModel(benchmark::State& state) {
  const std::string path = LargestModelPath();
  SilentUi ui;
  Session session(ui);
  for (auto _ : state) benchmark::DoNotOptimize(ReadModelFile(session, path));
}
BENCHMARK(BM_ReadLargestModel)->Unit(benchmark::kMillisecond);

/// The floor: load both files (straight into buffers of their size) and convert every comma- or line-separated field with
/// std::from_chars, nothing else.
void BM_ParseNumbersOnly(benchmark::State& state) {
  const std::string model = LargestModelPath();
  const std::string data = DataFileNameFor(model);
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& path : {model, data}) sum += parvane::bench::ParseNumbersOnce(path);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ParseNumbersOnly)->Unit(benchmark::kMillisecond);

}  // namespace
