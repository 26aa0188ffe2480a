#pragma once
// The batch tool's Ui: messages go to standard error; questions cannot be asked, so they get
// the cautious answer (No, or Cancel) and the answer is printed with the question.

#include <iosfwd>

#include "common/ui.h"

namespace parvane::batch {

class TerminalUi : public Ui {
 public:
  explicit TerminalUi(std::ostream& err) : err_(err) {}

  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons) override;
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  void SetBusy(bool) override {}
  void SetProgress(int, int) override {}

  /// Number of messages shown with the error icon.
  int Errors() const { return errors_; }
  /// Number of messages shown with the warning icon.
  int Warnings() const { return warnings_; }

 private:
  std::ostream& err_;
  std::string caption_;
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace parvane::batch
