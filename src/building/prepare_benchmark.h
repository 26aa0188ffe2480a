#pragma once
// The second stage of building a model: the aggregation schemes applied to the benchmark
// files, and every commodity-row table turned into an industry-row (symmetric) table with
// the market shares of the make matrix. The results go to the scratch folder as .SQR tables
// and the aggregated TAXES.AGG, ENDOW.AGG and FAMEX.AGG, which pre-calibration reads.

#include <string>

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

/// Runs the whole stage; runs InitializeModelData first when its files are missing. False
/// after the message of the step that failed.
bool PrepareBenchmark(Session& session, const AggregationSchemes& schemes, bool killScratchFiles);

}  // namespace parvane
