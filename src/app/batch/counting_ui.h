#pragma once
// A Ui that counts the messages a command shows on its way to the terminal, so the command
// can tell afterwards whether anything went wrong.

#include "common/forwarding_ui.h"

namespace parvane::batch {

class CountingUi : public ForwardingUi {
 public:
  using ForwardingUi::ForwardingUi;

  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons) override {
    ++shown;
    if (icon == MessageIcon::Warning || icon == MessageIcon::Error) ++problems;
    return ForwardingUi::Show(text, title, icon, buttons);
  }

  int shown = 0;     ///< every message
  int problems = 0;  ///< warnings and errors
};

}  // namespace parvane::batch
