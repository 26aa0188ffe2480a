#pragma once
// The second stage of building a model: the aggregation schemes applied to the benchmark
// files, and every commodity-row table turned into an industry-row (symmetric) table with
// the market shares of the make matrix. The results go to the scratch folder as .SQR tables
// and the aggregated TAXES.AGG, ENDOW.AGG and FAMEX.AGG, which pre-calibration reads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/session.h"

namespace parvane {

/// The three aggregation schemes, entries 1..N as in their files (the consumption-goods
/// scheme ends with the three personal-tax rows of the family expenditures).
struct AggregationSchemes {
  IntVector industries;
  IntVector goods;
  IntVector households;
};

/// Industry rows from commodity rows: Y = shares x X over the first `commodities` rows of
/// X, with the rows below them (value added) carried along for the use table; written as
/// NAME.SQR in the scratch folder. For MARGINS the columns beyond the fourth are set aside
/// in SCRATCH.SQR of the data folder.
bool MakeSymmetric(Session& session, const std::string& name, const Matrix& shares, int industries,
                   int commodities, const Matrix& x, int rows, int cols);

/// The stage as steps of long work: the market shares first, then one table at a time. A
/// step that fails has shown its message (under `title`); the steps must run in order.
class BenchmarkPreparation {
 public:
  BenchmarkPreparation(Session& session, std::string_view title, AggregationSchemes schemes, bool killScratchFiles);
  ~BenchmarkPreparation();
  BenchmarkPreparation(const BenchmarkPreparation&) = delete;
  BenchmarkPreparation& operator=(const BenchmarkPreparation&) = delete;

  int Steps() const;
  /// What step `step` does, as the caption shows it.
  const std::string& Caption(int step) const;
  bool RunStep(int step);

 private:
  class Preparer;
  struct Stage {
    std::string caption;
    std::function<bool()> run;
  };
  std::unique_ptr<Preparer> preparer_;
  std::vector<Stage> stages_;
};

/// Runs the whole stage; runs InitializeModelData first when its files are missing. False
/// after the message of the step that failed.
bool PrepareBenchmark(Session& session, std::string_view title, const AggregationSchemes& schemes,
                      bool killScratchFiles);

}  // namespace parvane
