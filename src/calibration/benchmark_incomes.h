#pragma once
// Benchmark incomes of every agent, computed once after the aggregated data are loaded and
// read by every later calibration block.

namespace parvane {

struct ModelStore;

/// SavingGoodPrice from the fixed-investment price; each household's gross factor income
/// and its disposable income (saving plus goods spending at benchmark prices); each
/// government's spending on the four public goods as its disposable income.
void ComputeBenchmarkIncomes(ModelStore& store);

}  // namespace parvane
