#pragma once
// A Ui that records everything shown and answers questions from a script, for tests.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/ui.h"

namespace parvane::testing {

struct ShownMessage {
  std::string text;
  std::string title;
  MessageIcon icon;
  MessageButtons buttons;
};

class FakeUi : public Ui {
 public:
  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons) override;
  std::string Caption() const override { return caption; }
  void SetCaption(std::string_view c) override;
  void SetBusy(bool b) override { busy = b; }
  void SetProgress(int done, int total) override;

  /// Answers given, in order, to messages that have more than an OK button; when the script
  /// runs out the first button's answer (Ok or Yes) is given.
  std::deque<MessageAnswer> scriptedAnswers;

  std::vector<ShownMessage> messages;
  std::vector<std::string> captionHistory;
  std::string caption = "Window";
  bool busy = false;
  int lastProgressDone = 0;
  int lastProgressTotal = 0;

  /// Text of the only message shown; fails the test when there is not exactly one.
  std::string OnlyMessage() const;
};

}  // namespace parvane::testing
