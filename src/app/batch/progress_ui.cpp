#include "app/batch/progress_ui.h"

#include <ostream>

namespace parvane::batch {

void ProgressUi::SetCaption(std::string_view caption) {
  Inner().SetCaption(caption);
  constexpr std::string_view kStage = "Count down No.";
  if (caption.substr(0, kStage.size()) != kStage || caption == shownStage_) return;
  shownStage_ = caption;
  err_ << "  " << caption << '\n';
}

}  // namespace parvane::batch
