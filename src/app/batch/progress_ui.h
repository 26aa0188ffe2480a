#pragma once
// A Ui for long batch runs: everything goes to the terminal's Ui, and the run's progress is
// also written to standard error, so a long command is never silent.

#include <chrono>
#include <iosfwd>
#include <string>

#include "common/forwarding_ui.h"

namespace parvane::batch {

class ProgressUi : public ForwardingUi {
 public:
  /// How often progress is written.
  enum class Pace {
    kEveryStage,    ///< each new count-down stage of a solve, as it starts (runs of many periods)
    kEverySecond,   ///< nothing during the first second; then the stage and the share done,
                    ///< at most once a second (a single long solve)
  };

  ProgressUi(Ui& terminal, std::ostream& err, Pace pace = Pace::kEveryStage);

  void SetCaption(std::string_view caption) override;
  void SetProgress(int done, int total) override;

 private:
  using Clock = std::chrono::steady_clock;
  void WriteHeartbeat();

  std::ostream& err_;
  Pace pace_;
  std::string shownStage_;  ///< the stage last written (every-stage pace)
  std::string stage_;       ///< the stage the run is in
  int done_ = 0, total_ = 0;
  Clock::time_point started_, lastWritten_;
};

}  // namespace parvane::batch
