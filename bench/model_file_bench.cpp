// Reading and writing a model of the largest size the aggregation allows (126 industries,
// consumer goods and households), against the bare cost of parsing the same files' numbers.

#include <benchmark/benchmark.h>

#include "common/null_ui.h"

#include <charconv>
#include <cstdio>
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
    for (const std::string& path : {model, data}) {
      std::string text(std::filesystem::file_size(path), '\0');
      if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fclose(file);
      }
      const char* p = text.data();
      const char* end = p + text.size();
      while (p < end) {
        const char* q = p;
        while (q < end && *q != ',' && *q != '\r' && *q != '\n') ++q;
        double x = 0;
        if (std::from_chars(p, q, x).ec == std::errc()) sum += x;
        p = q + 1;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ParseNumbersOnly)->Unit(benchmark::kMillisecond);

}  // namespace
