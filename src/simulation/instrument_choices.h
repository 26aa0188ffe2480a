#pragma once
// The revenue instruments of the simulation setup: seventeen rows of tax items, each with a
// check box per government. A checked box makes the row's taxes endogenous: the solver
// scales them until the government meets its revenue target.

#include <array>
#include <string>

#include "model/model_store.h"

namespace parvane {

/// Number of instrument rows.
inline constexpr int kInstrumentRows = 17;
/// The row of the personal income tax (tax item T + 1).
inline constexpr int kIncomeTaxRow = 16;

/// The tax items one row stands for: `first` .. `last` of the rate tables (a group when
/// they differ); the income tax is item T + 1.
struct InstrumentRow {
  std::string label;
  int first = 0;
  int last = 0;
};

/// Row `row` (0 .. 16) for the store's dimensions.
InstrumentRow InstrumentRowFor(const ModelStore& store, int row);

/// One check box: enabled when the government may use one of the row's items, checked when
/// one of them is endogenous.
struct InstrumentBox {
  bool enabled = false;
  bool checked = false;
};

/// The boxes of both governments, [g][row], g = 0 Federal and 1 State/Local.
using InstrumentChoices = std::array<std::array<InstrumentBox, kInstrumentRows>, 2>;

/// The boxes as the store's `AvailableInstruments` and `EndogenousTaxFlags` set them.
InstrumentChoices ShowInstrumentChoices(const ModelStore& store);

/// Writes the enabled boxes back into `EndogenousTaxFlags`: a single item takes the box's
/// value, every item of a group the box's value where the item is available. Disabled boxes
/// leave their flags alone.
void ReadInstrumentChoices(const InstrumentChoices& choices, ModelStore& store);

}  // namespace parvane
