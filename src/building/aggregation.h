#pragma once
// The logic of the aggregation window ("The Aggregation Schemes"): the analyst picks one of
// the three lists, sees its scheme (retained aggregates above their members), renames the
// aggregates and keeps the names with the OK button, opens the scheme editor with "Ch&ange",
// and finally presses "Co&ntinue", which checks all three schemes and pre-calibrates the
// workspace. The view renders `Display()`, the captions and the status line, forwards the
// clicks, asks for the data file's name when told to, and closes when `IsClosed()` is true.

#include <functional>
#include <optional>
#include <string>

#include "building/aggregation_schemes.h"
#include "common/step_work.h"
#include "common/text_table.h"
#include "model/session.h"

namespace parvane {

inline constexpr char kAggregationCaption[] = "The Aggregation Schemes";

class Aggregation {
 public:
  /// The controls with a status-line text.
  enum class Control { Structure, Aggregates, EditBox, ListChoice, KillScratch, Change, Ok, Continue, Cancel, Print };

  /// Asks for the file the pre-calibrated data go to, proposing a path; nothing when the
  /// dialog was cancelled.
  using AskDataFile = std::function<std::optional<std::string>(const std::string& proposed)>;

  enum class Continued {
    Saved,          ///< the benchmark was built and saved; the window has closed
    AggregateList,  ///< a list needs a (new) scheme or its names: it is now the one shown
    NotSaved,       ///< built, but the save was cancelled or failed; the window has closed
    Failed,         ///< a check or a stage failed (reported); the window has closed
    Aborted,        ///< the user aborted it: nothing is built, the window stays as it was
  };

  explicit Aggregation(Session& session) : session_(session) {}

  /// Load: industries selected and shown. False, with the window closed, when the industry
  /// headings cannot be read or hold no trade sector.
  bool Load() { return SelectList(AggregationList::Industries); }
  /// Whenever the window becomes active again (after the scheme editor, for one): the scheme
  /// of the selected list is read and shown afresh, names not yet kept with OK included.
  bool Activate();
  /// The list option: captions, then the list's scheme (for industries only after the trade
  /// sector has been found). False, with the window closed, when that fails.
  bool SelectList(AggregationList list);

  AggregationList SelectedList() const { return display_.list; }
  const SchemeDisplay& Display() const { return display_; }
  std::string WindowCaption() const { return ListInfo(display_.list).windowCaption; }
  std::string OkCaption() const { return ListInfo(display_.list).okCaption; }

  /// "&Select for edit": the aggregate whose name the edit box shows.
  void SelectAggregate(int index) { display_.Select(index); }
  /// The edit box changed: the selected aggregate takes the text as its name.
  void EditName(const std::string& text) { display_.EditText(text); }

  /// "&OK industries" (goods, households): keeps the aggregates' names as the list's names
  /// file in the scratch folder. False after the write error's message.
  bool KeepNames();

  /// "Co&ntinue": checks the three schemes and their names files, builds the benchmark (long
  /// work run by `drive`, RunToEnd when empty) and saves it as the data file `askDataFile`
  /// names.
  Continued Continue(bool killScratchFiles, const AskDataFile& askDataFile, const WorkDriver& drive = {});

  /// "&Cancel": sets `DialogCancelled` and closes.
  void Cancel();
  bool IsClosed() const { return closed_; }

  /// The scheme as shown, one column of names cut or padded to 20 characters.
  TextTable PrintTable() const;
  std::string StatusText(Control control) const;

 private:
  Session& session_;
  SchemeDisplay display_;
  bool closed_ = false;
};

}  // namespace parvane
