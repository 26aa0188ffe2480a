/*
 * BusyCaption remembers the caption, shows its own with the busy pointer, then restores both.
 */
#include "common/ui.h"

namespace parvane {

BusyCaption::BusyCaption(Ui& ui, std::string_view caption) : ui_(ui), previous_(ui.Caption()) {
  ui_.SetBusy(true);
  ui_.SetCaption(caption);
}

BusyCaption::~BusyCaption() {
  ui_.SetCaption(previous_);
  ui_.SetBusy(false);
}

}  // namespace parvane
