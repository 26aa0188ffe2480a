#pragma once
// A bound on a loop's work by what it can still gain. A loop that gives up only at its round
// limit can spend thousands of rounds on a goal it no longer approaches (a revenue target no
// instrument can raise). Fed the loop's miss once a round, the bound says stop when kWindow
// rounds in a row have not brought the miss below half of the miss at the last gain: a loop
// that converges, even at 1 % a round, halves its miss well within that.

#include <cmath>

namespace parvane {

/// Invariant: `reference_` is the miss of the last gain (the first round's miss counts as
/// one), `sinceGain_` rounds ago, and no miss since has been below half of it.
class StallBound {
 public:
  /// Rounds the miss is given to fall to half.
  static constexpr int kWindow = 100;
  /// The fall that counts as a gain.
  static constexpr double kGain = 0.5;

  /// Forgets the rounds so far (a new solve or stage).
  void Reset() {
    reference_ = HUGE_VAL;
    sinceGain_ = 0;
    started_ = false;
  }

  /// Takes the miss after one more round (HUGE_VAL when it cannot be measured); true when
  /// the loop has gone kWindow rounds without a gain and should give up.
  bool Stalled(double miss) {
    if (!started_ || miss < kGain * reference_) {
      reference_ = miss;
      started_ = true;
      sinceGain_ = 0;
      return false;
    }
    return ++sinceGain_ >= kWindow;
  }

 private:
  double reference_ = HUGE_VAL;
  int sinceGain_ = 0;
  bool started_ = false;
};

}  // namespace parvane
