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
    if (progress.done != shownDone) {
      shownDone = progress.done;
      ui.SetProgress(progress.done, progress.total);
    }
  }
}

}  // namespace parvane
