#pragma once
// A small deterministic random draw, so generated economies are the same on every machine
// and with every standard library.

#include <cstdint>

namespace parvane {

class Draw {
 public:
  explicit Draw(std::uint64_t seed = 2026) : state_(seed) {}

  /// Uniform in [lo, hi).
  double Uniform(double lo, double hi) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return lo + (hi - lo) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

  /// Uniform in 0 .. count - 1.
  int Index(int count) { return static_cast<int>(Uniform(0, count - 1e-9)); }

 private:
  std::uint64_t state_;
};

}  // namespace parvane
