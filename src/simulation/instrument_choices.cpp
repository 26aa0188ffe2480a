/*
 * Maps each of the instrument rows to a range of tax-item indices for the store's dimensions, and
 * moves check-box state between the boxes and the store's per-government tables. InstrumentRowFor
 * derives a row's range from kRows; ShowInstrumentChoices folds the items of each range into one
 * box; ReadInstrumentChoices spreads a box back over its range.
 */
#include "simulation/instrument_choices.h"

namespace parvane {

namespace {

struct RowDefinition {
  const char* label;
  // Items as offsets from a base: the base is 0, n, 2n, 3n, T or the row's own item count.
  enum Base { kFixed, kIndustries, kConsumerGoods, kReplacement, kAfterGoods, kTaxItems } base;
  // The item itself for kFixed, an offset from 3n for kAfterGoods and from T for kTaxItems; unused
  // for the group bases.
  int first;
};

// Row 6 (inputs to each industry), 7 (consumer goods) and 8 (replacement goods) are groups.
constexpr RowDefinition kRows[kInstrumentRows] = {
    {"Labor input", RowDefinition::kFixed, tax_item::kLabor},
    {"Capital input", RowDefinition::kFixed, tax_item::kCapital},
    {"Property", RowDefinition::kFixed, tax_item::kProperty},
    {"Industry output", RowDefinition::kFixed, tax_item::kOutput},
    {"Exports", RowDefinition::kFixed, tax_item::kExport},
    {"Import duties", RowDefinition::kFixed, tax_item::kImport},
    {"Intermediate inputs", RowDefinition::kIndustries, 0},
    {"Personal consumption", RowDefinition::kConsumerGoods, 0},
    {"Replacement capital", RowDefinition::kReplacement, 0},
    {"Net fixed investment", RowDefinition::kAfterGoods, 7},
    {"Inventory accumulation", RowDefinition::kAfterGoods, 8},
    {"Export origin", RowDefinition::kAfterGoods, 9},
    {"Defense", RowDefinition::kTaxItems, -3},
    {"Non-defense", RowDefinition::kTaxItems, -2},
    {"Education", RowDefinition::kTaxItems, -1},
    {"Other State & Local", RowDefinition::kTaxItems, 0},
    {"Personal income", RowDefinition::kTaxItems, 1},
};

}  // namespace

// With n = 10, intermediate inputs are items 7..16, consumer goods start at 17, replacement
// capital is 27..36 and net fixed investment is 37; with T = 40, defense is 37 and the income tax
// is 41. `row` is not range-checked.
InstrumentRow InstrumentRowFor(const ModelStore& store, int row) {
  const RowDefinition& d = kRows[row];
  const int n = store.NumIndustries;
  InstrumentRow r{d.label, 0, 0};
  switch (d.base) {
    case RowDefinition::kFixed: r.first = r.last = d.first; break;
    case RowDefinition::kIndustries: r.first = 7; r.last = n + 6; break;
    case RowDefinition::kConsumerGoods: r.first = n + 7; r.last = n + 6 + store.NumConsumerGoods; break;
    case RowDefinition::kReplacement: r.first = 2 * n + 7; r.last = 3 * n + 6; break;
    case RowDefinition::kAfterGoods: r.first = r.last = 3 * n + d.first; break;
    case RowDefinition::kTaxItems: r.first = r.last = store.NumTaxItems + d.first; break;
  }
  return r;
}

InstrumentChoices ShowInstrumentChoices(const ModelStore& store) {
  InstrumentChoices choices{};
  for (int g = 0; g <= 1; ++g) {
    for (int row = 0; row < kInstrumentRows; ++row) {
      const InstrumentRow r = InstrumentRowFor(store, row);
      InstrumentBox& box = choices[g][row];
      // A box is enabled when any item of the row is available and checked when any is flagged 1;
      // a group with no items, such as zero consumer goods, stays disabled and unchecked.
      for (int k = r.first; k <= r.last; ++k) {
        box.enabled = box.enabled || store.AvailableInstruments(g, k) != 0;
        box.checked = box.checked || store.EndogenousTaxFlags(g, k) == 1;
      }
    }
  }
  return choices;
}

void ReadInstrumentChoices(const InstrumentChoices& choices, ModelStore& store) {
  for (int g = 0; g <= 1; ++g) {
    for (int row = 0; row < kInstrumentRows; ++row) {
      const InstrumentBox& box = choices[g][row];
      if (!box.enabled) continue;
      const InstrumentRow r = InstrumentRowFor(store, row);
      const int value = box.checked ? 1 : 0;
      // A one-item range, including a group that happens to hold one item, takes the box's value
      // directly.
      if (r.first == r.last) {
        store.EndogenousTaxFlags(g, r.first) = value;
        continue;
      }
      // Each item's flag becomes the box value times the item's availability, so an unavailable
      // item gets 0.
      for (int k = r.first; k <= r.last; ++k)
        store.EndogenousTaxFlags(g, k) = value * store.AvailableInstruments(g, k);
    }
  }
}

}  // namespace parvane
