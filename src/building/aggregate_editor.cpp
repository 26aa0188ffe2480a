/*
 * Keeps the state of the scheme editor. Init loads the headings and starts from the identity
 * scheme, with both lists showing the plain names. Clicks alternate between the left list, which
 * picks items, and the right list, which picks their target, and leftEnabled_ switches between the
 * two. ClickTarget writes the target into scheme_, brackets the texts and rebuilds the counter.
 * PressOk checks that the scheme is complete and within the limit, then writes it with every chain
 * resolved to its head.
 */
#include "building/aggregate_editor.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "common/file_lookup.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "common/ui.h"
#include "model/benchmark_files.h"

namespace parvane {

bool AggregateEditor::Init(AggregationList list) {
  list_ = list;
  caption_ = ListInfo(list).editorCaption;
  int count = 0;
  NameList names;
  // A failure here leaves DialogCancelled set, and the caller closes the window.
  if (!ReadListHeadings(session_, list, count, names)) {
    session_.workspace.DialogCancelled = true;
    return false;
  }
  items_ = count;
  names_ = std::move(names);
  scheme_ = IdentityScheme(count).entries;
  left_.assign(static_cast<std::size_t>(count), {});
  // names_ is 1-based and left_ is 0-based, so item k sits at index k-1.
  for (int k = 1; k <= count; ++k) left_[static_cast<std::size_t>(k - 1)] = names_(k);
  right_ = left_;
  leftEnabled_ = true;
  aggregated_ = 0;
  counter_.clear();
  return true;
}

AggregateEditor::Click AggregateEditor::ClickLeft(int index) {
  if (!leftEnabled_ || index < 0 || index >= static_cast<int>(left_.size())) return Click::Ignored;
  // A Beep leaves leftEnabled_ as it was, so the left list stays active.
  if (Bracketed(left_[static_cast<std::size_t>(index)])) return Click::Beep;
  leftEnabled_ = false;
  return Click::Done;
}

AggregateEditor::Click AggregateEditor::ClickTarget(int index, const std::vector<int>& selected) {
  if (leftEnabled_ || index < 0 || index >= static_cast<int>(right_.size())) return Click::Ignored;
  if (Bracketed(right_[static_cast<std::size_t>(index)])) return Click::Beep;
  // The target is the 1-based item number: a click on index 2 sends the chosen items to item 3.
  const int target = index + 1;
  std::vector<int> items = selected;
  std::sort(items.begin(), items.end());
  // Sorting and removing duplicates lets each selected item be counted once in aggregated_.
  items.erase(std::unique(items.begin(), items.end()), items.end());
  for (int chosen : items) {
    if (chosen < 0 || chosen >= static_cast<int>(left_.size())) continue;
    auto& leftText = left_[static_cast<std::size_t>(chosen)];
    // An item aggregated before must not count twice, or "aggregated all" would be reached
    // with items still unassigned.
    if (Bracketed(leftText)) continue;
    const int item = chosen + 1;
    ++aggregated_;
    scheme_(item) = static_cast<std::int16_t>(target);
    leftText = "(" + leftText + ")";
    auto& rightText = right_[static_cast<std::size_t>(chosen)];
    // An item sent to itself becomes a retained head, shown in upper case and left unbracketed so
    // later items can still target it. Any other item is bracketed on the right and cannot be a
    // target.
    if (item == target) {
      rightText = ToUpperAscii(rightText);
    } else {
      rightText = "(" + rightText + ")";
    }
    UpdateCounter();
  }
  leftEnabled_ = true;
  return Click::Done;
}

int AggregateEditor::AggregateCount() const {
  // An aggregate exists as soon as one item goes to it, before its own head is placed; a
  // head merged into another later is followed to where its members now go.
  std::set<int> heads;
  for (int item = 1; item <= items_; ++item) {
    if (!Bracketed(left_[static_cast<std::size_t>(item - 1)])) continue;
    int head = item;
    while (scheme_(head) != head) head = scheme_(head);
    heads.insert(head);
  }
  return static_cast<int>(heads.size());
}

int AggregateEditor::PlacedHeadCount() const {
  int heads = 0;
  for (int item = 1; item <= items_; ++item)
    if (scheme_(item) == item && Bracketed(left_[static_cast<std::size_t>(item - 1)])) ++heads;
  return heads;
}

void AggregateEditor::UpdateCounter() {
  // The counter's limit is the list's ItemLimit, capped at the item count.
  const int most = std::min(ItemLimit(session_.workspace, list_), items_);
  counter_ = "Aggregated" + Str(aggregated_) + " of" + Str(items_) + " to" + Str(AggregateCount()) +
             " of at most" + Str(most);
}

AggregateEditor::Ok AggregateEditor::PressOk() {
  Ui& ui = session_.ui;
  const char* title = kAggregationTitle;
  if (PlacedHeadCount() == 0) {
    ui.Show("You have not created any aggregates", title, MessageIcon::Warning);
    return Ok::Refused;
  }
  if (aggregated_ < items_) {
    ui.Show("You have not aggregated all", title, MessageIcon::Warning);
    return Ok::Refused;
  }
  const AggregationListInfo& info = ListInfo(list_);
  const int limit = SchemeLimit(session_.workspace, list_);
  const int extra = info.extraEntries;
  LoadedScheme scheme;
  scheme.count = items_ + extra;
  scheme.entries.Redim(scheme.count);
  for (int k = 1; k <= items_; ++k) scheme.entries(k) = scheme_(k);
  // The extra entries (the goods' personal-tax rows) are appended as identity entries.
  for (int k = items_ + 1; k <= scheme.count; ++k) scheme.entries(k) = static_cast<std::int16_t>(k);
  // CountRetained counts every self-pointing entry, including the extra ones, which SchemeLimit
  // also adds to the limit.
  if (CountRetained(scheme) > limit) {
    ui.Show("Too disaggregated. Can only retain" + Str(limit) + " aggregates.", title,
            MessageIcon::Warning);
    // Restarting discards every click made so far.
    Init(list_);
    return Ok::Restarted;
  }
  // A target merged after it was chosen leaves a chain; the file names every head directly,
  // so any reader of the scheme sees the aggregates the user built.
  const LoadedScheme resolved = ResolvedToHeads(scheme);
  // A failed write returns Refused and keeps the editor as it is.
  if (!WriteSchemeFile(session_, info.schemeFile, resolved.count, resolved.entries))
    return Ok::Refused;
  return Ok::Saved;
}

void AggregateEditor::PressCancel() { session_.workspace.DialogCancelled = true; }

std::string AggregateEditor::StatusText(Control control) const {
  switch (control) {
    case Control::LeftList: return "Select an item included in an aggregate";
    case Control::RightList:
      return std::string("Select the retained") + ListInfo(list_).itemWord +
             "that includes the one on the left";
    case Control::Counter: return "Watch the count of aggregates that can be retained in the model";
    case Control::OkButton: return "Click here when the aggregation scheme is complete";
    case Control::CancelButton: return std::string(kClickHerePrefix) + "cancel the aggregation";
  }
  return {};
}

}  // namespace parvane
