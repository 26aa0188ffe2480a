#pragma once
// A Ui for long batch runs: everything goes to the terminal's Ui, and each new stage of a
// solve (its count-down caption) is also written to standard error, so a run of many
// periods shows where it is.

#include <iosfwd>
#include <string>

#include "common/forwarding_ui.h"

namespace parvane::batch {

class ProgressUi : public ForwardingUi {
 public:
  ProgressUi(Ui& terminal, std::ostream& err) : ForwardingUi(terminal), err_(err) {}

  void SetCaption(std::string_view caption) override;

 private:
  std::ostream& err_;
  std::string shownStage_;
};

}  // namespace parvane::batch
