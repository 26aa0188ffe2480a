#pragma once
// A Ui that passes everything to another one; a wrapper derives from it and overrides only
// what it adds (counting messages, echoing stages to a terminal).

#include "common/ui.h"

namespace parvane {

class ForwardingUi : public Ui {
 public:
  /// `inner` must outlive this object.
  explicit ForwardingUi(Ui& inner) : inner_(inner) {}

  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons) override {
    return inner_.Show(text, title, icon, buttons);
  }
  std::string Caption() const override { return inner_.Caption(); }
  void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
  void SetBusy(bool busy) override { inner_.SetBusy(busy); }
  void SetProgress(int done, int total) override { inner_.SetProgress(done, total); }

 protected:
  Ui& Inner() const { return inner_; }

 private:
  Ui& inner_;
};

}  // namespace parvane
