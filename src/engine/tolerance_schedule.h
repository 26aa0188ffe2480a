#pragma once
// The solver's count-down of tolerances: a solve starts at 2^CountDown times the requested
// tolerance and halves it stage by stage. The model check presets it, the solver runs it.

#include <cmath>

#include "model/model_store.h"

namespace parvane {

/// CountDown of a fresh solve (a static one, or the first period of a dynamic run): it
/// starts at 4096 times the requested tolerance.
inline constexpr int kFreshCountDown = 12;

/// A later period of a dynamic run starts at 2048 times the tolerance, near the previous
/// period's solution.
inline constexpr int kLaterPeriodCountDown = 11;

/// Presets the schedule of a fresh solve.
inline void PresetFreshSchedule(ModelStore& m) { m.CountDown = kFreshCountDown; }

/// Presets the schedule of a later period of a dynamic run, from the model's tolerance (the
/// one its run asked for, which its previous period reached).
inline void PresetLaterPeriodSchedule(ModelStore& m) {
  m.CurrentTolerance = std::ldexp(m.Tolerance, kLaterPeriodCountDown);
  m.CountDown = kLaterPeriodCountDown;
}

/// At the start of a solve towards the `requested` tolerance: unless freshly preset,
/// CountDown becomes the number of halvings from CurrentTolerance down to it (0 when already
/// there); then CurrentTolerance = requested x 2^CountDown.
inline void StartSchedule(ModelStore& m, double requested) {
  if (m.CountDown != kFreshCountDown) {
    const double stages = std::floor((std::log(m.CurrentTolerance) - std::log(requested)) / std::log(2.0));
    m.CountDown = stages > 0 ? static_cast<int>(stages) : 0;
  }
  m.CurrentTolerance = std::ldexp(requested, m.CountDown);
}

/// Progress (0..100) once the stage that left `countDown` has ended.
inline int ScheduleProgress(int countDown) { return static_cast<int>((kFreshCountDown - countDown) / 0.12); }

}  // namespace parvane
