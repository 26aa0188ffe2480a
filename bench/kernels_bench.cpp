// Cost of the kernels the solver runs in every pass: the decomposition and solve of the
// price and Leontief matrices at the largest model size, and the guarded power.
//
// DecomposeMatrix works in place, so each iteration first copies the original matrix back.
// BM_Copy times that copy alone; subtract it from the other two to get the kernels' cost.

#include <benchmark/benchmark.h>


#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/power_chain.h"
#include "engine/kernels.h"

namespace parvane {
namespace {

constexpr int kSize = 126;


// Argument 0: a Leontief-like matrix I - A with column sums of A below one, which never
// needs a row exchange. Argument 1: a dense random matrix, which exchanges rows at most steps.
Matrix TestMatrix(int kind) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> value(kind == 0 ? 0.0 : -1.0, 1.0);
  Matrix M(kSize, kSize);
  for (int i = 1; i <= kSize; ++i) {
    for (int j = 1; j <= kSize; ++j) M(i, j) = value(gen);
  }
  if (kind == 0) {
    for (int j = 1; j <= kSize; ++j) {
      double sum = 0;
      for (int i = 1; i <= kSize; ++i) sum += M(i, j);
      for (int i = 1; i <= kSize; ++i) M(i, j) = (i == j ? 1.0 : 0.0) - 0.8 * M(i, j) / sum;
    }
  }
  return M;
}

Matrix RightHandSide() {
  Matrix B(kSize, 1);
  for (int i = 1; i <= kSize; ++i) B(i, 1) = 1.0 + 0.01 * i;
  return B;
}

void BM_Copy(benchmark::State& state) {
  const Matrix original = TestMatrix(static_cast<int>(state.range(0)));
  Matrix M = original;
  for (auto _ : state) {
    M = original;
    benchmark::DoNotOptimize(M(kSize, kSize));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Copy)->Arg(0)->Arg(1);

void BM_CopyDecompose(benchmark::State& state) {
  const Matrix original = TestMatrix(static_cast<int>(state.range(0)));
  Matrix M = original;
  for (auto _ : state) {
    M = original;
    benchmark::DoNotOptimize(DecomposeMatrix(kSize, M));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyDecompose)->Arg(0)->Arg(1);

void BM_CopyDecomposeSolve(benchmark::State& state) {
  const Matrix original = TestMatrix(static_cast<int>(state.range(0)));
  const Matrix rhs = RightHandSide();
  Matrix M = original;
  Matrix B = rhs;
  for (auto _ : state) {
    M = original;
    B = rhs;
    DecomposeMatrix(kSize, M);
    benchmark::DoNotOptimize(SolveDecomposed(kSize, 1, B, M));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyDecomposeSolve)->Arg(0)->Arg(1);

// One solve with a decomposition kept from before, as a pass that reuses it would.
void BM_Solve(benchmark::State& state) {
  Matrix M = TestMatrix(static_cast<int>(state.range(0)));
  DecomposeMatrix(kSize, M);
  const Matrix rhs = RightHandSide();
  Matrix B = rhs;
  for (auto _ : state) {
    B = rhs;
    benchmark::DoNotOptimize(SolveDecomposed(kSize, 1, B, M));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Solve)->Arg(0)->Arg(1);

// 10000 powers with the bases and exponents of a solver pass: prices near one, elasticities
// of a few units.
std::vector<std::pair<double, double>> PowerArguments() {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> base(0.5, 2.0), exponent(-3.0, 3.0);
  std::vector<std::pair<double, double>> arguments(10000);
  for (auto& [a, b] : arguments) {
    a = base(gen);
    b = exponent(gen);
  }
  return arguments;
}

template <typename Power>
void RunPowers(benchmark::State& state, Power power) {
  const auto arguments = PowerArguments();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& [a, b] : arguments) sum += power(a, b);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

void BM_Power(benchmark::State& state) {
  RunPowers(state, [](double a, double b) { return Power(a, b).value; });
}
BENCHMARK(BM_Power);

void BM_PowerFullTest(benchmark::State& state) {
  RunPowers(state, [](double a, double b) { return detail::PowerChecked(a, b).value; });
}
BENCHMARK(BM_PowerFullTest);

// A chain per power, as a calibration row takes them: the cost of carrying the error.
void BM_PowerChain(benchmark::State& state) {
  RunPowers(state, [](double a, double b) {
    PowerChain power;
    return power(a, b);
  });
}
BENCHMARK(BM_PowerChain);

void BM_StdPow(benchmark::State& state) {
  RunPowers(state, [](double a, double b) { return std::pow(a, b); });
}
BENCHMARK(BM_StdPow);

}  // namespace
}  // namespace parvane
