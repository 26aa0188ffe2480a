/*
 * Steps a long work to its end in a loop that shows its stage and progress, or hands it to the
 * caller's driver instead.
 */
#include "common/step_work.h"

#include "common/ui.h"

namespace parvane {

void RunToEnd(StepWork& work, Ui& ui) {
  const BusyCaption busy(ui, ui.Caption());
  work.Start();
  std::string shownStage;
  int shownDone = -1;
  while (!work.Finished()) {
    WorkProgress progress = work.Progress();
    if (progress.stage != shownStage) {
      shownStage = std::move(progress.stage);
      ui.SetCaption(shownStage);
    }
    work.Step();
    progress = work.Progress();
    // The indicator is set only when the count changes, so steps that leave it as it was cost no
    // drawing.
    if (progress.done != shownDone) {
      shownDone = progress.done;
      ui.SetProgress(progress.done, progress.total);
    }
  }
  ui.SetProgress(0, 0);
}

void Drive(const WorkDriver& drive, StepWork& work, Ui& ui) {
  if (drive)
    drive(work);
  else
    RunToEnd(work, ui);
}

}  // namespace parvane
