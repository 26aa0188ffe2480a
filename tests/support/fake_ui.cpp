/*
 * Records each message, caption and progress call made by the code under test, and answers
 * questions from scriptedAnswers before falling back to a fixed default. OnlyMessage lets a test
 * check that exactly one message was shown.
 */
#include "support/fake_ui.h"

#include <gtest/gtest.h>

namespace parvane::testing {

MessageAnswer FakeUi::Show(std::string_view text, std::string_view title, MessageIcon icon,
                           MessageButtons buttons) {
  messages.push_back({std::string(text), std::string(title), icon, buttons});
  // An OK-only message never takes a scripted answer, so the script holds answers to real
  // questions alone.
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  if (!scriptedAnswers.empty()) {
    const MessageAnswer answer = scriptedAnswers.front();
    scriptedAnswers.pop_front();
    return answer;
  }
  return buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::Yes;
}

void FakeUi::SetCaption(std::string_view c) {
  caption = std::string(c);
  captionHistory.push_back(caption);
}

void FakeUi::SetProgress(int done, int total) {
  lastProgressDone = done;
  lastProgressTotal = total;
}

std::string FakeUi::OnlyMessage() const {
  EXPECT_EQ(messages.size(), 1u) << "expected exactly one message";
  return messages.empty() ? std::string() : messages.front().text;
}

}  // namespace parvane::testing
