#pragma once
// The Ui of a draw that runs unattended: it keeps the texts shown (information aside), so
// that a failed draw's row says why, and answers every question with its first button, as
// the batch tool does.

#include <string>

#include "common/ui.h"

namespace parvane::sensitivity {

class MessageLogUi : public Ui {
 public:
  MessageAnswer Show(std::string_view text, std::string_view, MessageIcon icon, MessageButtons buttons) override {
    const MessageAnswer first =
        buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::Yes;
    // A notice that work is done (a dynamic run's closing message names its scratch folder)
    // says nothing about the draw, and would make rows differ between runs.
    if (icon == MessageIcon::Information) return first;
    std::string line(text);
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    if (!text_.empty()) text_ += " / ";
    text_ += line;
    return first;
  }
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  void SetBusy(bool) override {}
  void SetProgress(int, int) override {}

  /// Every text shown, in order, separated by " / ".
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::string caption_;
};

}  // namespace parvane::sensitivity
