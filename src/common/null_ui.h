#pragma once
// A Ui that shows nothing and answers every question with its first button: for benchmarks
// and other unattended runs where messages are counted, not read.

#include "common/ui.h"

namespace parvane {

class NullUi : public Ui {
 public:
  MessageAnswer Show(std::string_view, std::string_view, MessageIcon, MessageButtons buttons) override {
    ++messages;
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                : MessageAnswer::Yes;
  }
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  void SetBusy(bool) override {}
  void SetProgress(int, int) override {}

  int messages = 0;

 private:
  std::string caption_;
};

}  // namespace parvane
