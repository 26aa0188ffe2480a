#pragma once
// The logic of the scheme editor window ("Aggregation of industries, consumption goods and
// households"): the user picks items in the left list ("&Aggregate this:") and then the item
// of the right list ("&to that:") that heads their aggregate. An item picked as its own
// target becomes a retained aggregate (shown in upper case on the right); any other item is
// bracketed on both sides, so it can be neither picked again nor chosen as a target.
//
// The view renders `LeftItems`, `RightItems`, the enabled flags and `Counter`, forwards the
// clicks, beeps when told to and closes when the OK or Cancel outcome says so.

#include <string>
#include <vector>

#include "building/aggregation_schemes.h"
#include "model/session.h"

namespace parvane {

class AggregateEditor {
 public:
  /// The controls whose status-line help the editor gives.
  enum class Control { LeftList, RightList, Counter, OkButton, CancelButton };

  enum class Click {
    Beep,     ///< the item is bracketed: nothing changes
    Ignored,  ///< the list is disabled or the index out of range
    Done,     ///< handled; the enabled states have swapped
  };

  enum class Ok {
    Refused,    ///< a message was shown; the editor stays as it is
    Restarted,  ///< too disaggregated: the message was shown and the editor starts again
    Saved,      ///< the scheme file is written; the window closes
  };

  explicit AggregateEditor(Session& session) : session_(session) {}

  /// Starts (or restarts) the editor for `list`: reads the heading file and makes the
  /// scheme the identity with no item aggregated. Messages carry kAggregationTitle. A
  /// missing heading file is reported, `DialogCancelled` is set and false returned: the
  /// window closes.
  bool Init(AggregationList list);

  const std::string& WindowCaption() const { return caption_; }
  const std::vector<std::string>& LeftItems() const { return left_; }
  const std::vector<std::string>& RightItems() const { return right_; }
  bool LeftEnabled() const { return leftEnabled_; }
  bool RightEnabled() const { return !leftEnabled_; }
  /// "Aggregated n of N to a of at most m", empty until the first target is chosen.
  const std::string& Counter() const { return counter_; }
  int AggregatedCount() const { return aggregated_; }
  /// The aggregates the items placed so far go to (each head counted once).
  int AggregateCount() const;
  /// Entries 1..items as edited so far (an entry may point to an item merged later).
  const IntVector& Scheme() const { return scheme_; }

  /// A click on item `index` (0-based) of the left list. Unless the item is bracketed, the
  /// left list is disabled and the right one enabled, so the user next picks the target.
  Click ClickLeft(int index);

  /// A click on target `index` (0-based) of the right list with the left items `selected`
  /// (0-based; bracketed ones are skipped, they are aggregated already). Merges each into the
  /// target, then enables the left list again.
  Click ClickTarget(int index, const std::vector<int>& selected);

  /// "&OK": checks that the scheme is complete and small enough, then writes it (the goods
  /// scheme with its three personal-tax entries) with every entry naming its head directly.
  Ok PressOk();

  /// "&Cancel": sets `DialogCancelled`; the window closes.
  void PressCancel();

  /// Status-line help of a control.
  std::string StatusText(Control control) const;

 private:
  static bool Bracketed(const std::string& text) { return !text.empty() && text.front() == '('; }
  void UpdateCounter();
  /// Heads placed into their own aggregate; OK needs one before anything else.
  int PlacedHeadCount() const;

  Session& session_;
  AggregationList list_ = AggregationList::Industries;
  std::string caption_;
  int items_ = 0;
  NameList names_;
  IntVector scheme_;
  std::vector<std::string> left_;
  std::vector<std::string> right_;
  bool leftEnabled_ = true;
  int aggregated_ = 0;
  std::string counter_;
};

}  // namespace parvane
