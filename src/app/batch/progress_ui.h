#pragma once
// A Ui for long batch runs: everything goes to the terminal's Ui, and each new stage of a
// solve (its count-down caption) is also written to standard error, so a run of many
// periods shows where it is.

#include <iosfwd>
#include <string>

#include "common/ui.h"

namespace parvane::batch {

class ProgressUi : public Ui {
 public:
  ProgressUi(Ui& terminal, std::ostream& err) : terminal_(terminal), err_(err) {}

  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons) override {
    return terminal_.Show(text, title, icon, buttons);
  }
  std::string Caption() const override { return terminal_.Caption(); }
  void SetCaption(std::string_view caption) override;
  void SetBusy(bool busy) override { terminal_.SetBusy(busy); }
  void SetProgress(int done, int total) override { terminal_.SetProgress(done, total); }
  void Yield() override { terminal_.Yield(); }

 private:
  Ui& terminal_;
  std::ostream& err_;
  std::string shownStage_;
};

}  // namespace parvane::batch
