#pragma once
// The one shape of every long operation (a solve, a dynamic run, pre-calibration, the tax
// margins): started, then advanced one short step at a time until it has finished, or
// aborted between two steps. A window drives it from the event loop (one step per turn,
// the progress shown, Abort pressed between steps), so none of its handlers is ever entered
// again while the work runs; the batch tool and blocking callers loop with RunToEnd. What
// the work ended with is read from the object itself (each kind has its own outcome).

#include <functional>
#include <string>

namespace parvane {

class Ui;

/// How far a long operation is: `done` of `total` (total 0: unknown), and the stage it is
/// in as the caption shows it ("Count down No. 5").
struct WorkProgress {
  int done = 0;
  int total = 0;
  std::string stage;
};

class StepWork {
 public:
  virtual ~StepWork() = default;
  /// Sets the work up; it may finish at once (a refused setting, its message shown).
  virtual void Start() = 0;
  /// Runs to the next point where a window may take its events; nothing once finished.
  virtual void Step() = 0;
  /// Ends the work between steps as the user asked; it is then finished.
  virtual void Abort() = 0;
  virtual bool Finished() const = 0;
  virtual WorkProgress Progress() const = 0;
};

/// Starts `work` and steps it to its end, with its stage in the caption of the window in
/// front, its progress on the Ui's indicator and the busy pointer; caption and pointer are
/// restored afterwards.
void RunToEnd(StepWork& work, Ui& ui);

/// Runs a long work, not yet started, to its end or to the user's Abort: a window with its
/// step runner, the batch tool and tests with RunToEnd (the default).
using WorkDriver = std::function<void(StepWork&)>;

/// Runs `work` with `drive`, or with RunToEnd on `ui` when `drive` is empty.
void Drive(const WorkDriver& drive, StepWork& work, Ui& ui);

}  // namespace parvane
