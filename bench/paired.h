#pragma once
// Paired measurement for ratios on a shared, noisy machine: within one repetition both sides
// of a ratio are timed in turn (thread CPU time, or wall time where waiting for the disk is
// part of the cost), so a burst of load hits both; over several repetitions the ratio's
// median is the figure and its smallest and largest values the spread.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace parvane::bench {

/// CPU seconds used by this thread so far.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Wall-clock seconds on a steady clock.
inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Thread CPU seconds that `work` takes.
template <typename Work>
double CpuSecondsOf(Work&& work) {
  const double start = ThreadCpuSeconds();
  work();
  return ThreadCpuSeconds() - start;
}

/// The samples of one ratio, one per repetition.
class RatioSamples {
 public:
  void Add(double ratio) { samples_.push_back(ratio); }
  bool Empty() const { return samples_.empty(); }

  /// Median, smallest and largest sample (all 0 without samples).
  double Median() const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t k = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[k] : (sorted[k - 1] + sorted[k]) / 2;
  }
  double Smallest() const { return samples_.empty() ? 0 : *std::min_element(samples_.begin(), samples_.end()); }
  double Largest() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

  /// Counters `name` (median), `name_min` and `name_max`.
  void Report(benchmark::State& state, const std::string& name) const {
    state.counters[name] = Median();
    state.counters[name + "_min"] = Smallest();
    state.counters[name + "_max"] = Largest();
  }

 private:
  std::vector<double> samples_;
};

}  // namespace parvane::bench
