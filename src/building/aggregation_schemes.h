#pragma once
// The three aggregation schemes (industries, consumption goods, households) as the
// aggregation window shows them, the names the user gives the retained aggregates, and the
// checks that run before pre-calibration applies the schemes to the benchmark data.
//
// A scheme file holds one entry per item of its heading file (plus three entries for the
// personal-tax rows after the consumption goods, which always map to themselves). Entry k is
// the item heading the aggregate that holds item k. The editor can leave an entry pointing
// to an item that was merged afterwards; everything here follows such chains to the
// retained item at their end.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/model_store.h"
#include "model/session.h"

namespace parvane {

/// Title of every message of the aggregation windows.
inline constexpr char kAggregationTitle[] = "Aggregation Error";

/// Entries of PCE.AGG after the goods: the three personal-tax rows of FAMEX.DAT.
inline constexpr int kPersonalTaxEntries = 3;

enum class AggregationList { Industries = 0, Goods = 1, Households = 2 };
inline constexpr std::array<AggregationList, 3> kAggregationLists{
    AggregationList::Industries, AggregationList::Goods, AggregationList::Households};

/// The fixed files and texts of one list.
struct AggregationListInfo {
  const char* headingFile;    ///< in the data folder
  const char* schemeFile;     ///< in the data folder
  const char* namesFile;      ///< in the scratch folder
  int extraEntries;           ///< scheme entries after the headings, each mapping to itself
  const char* editorCaption;  ///< caption of the editor, also the "aggregate this list" notice
  const char* itemWord;       ///< " industry ", " good ", " household "
  const char* okCaption;      ///< caption of the window's OK button for this list
  const char* windowCaption;  ///< caption of the scheme window for this list
};
const AggregationListInfo& ListInfo(AggregationList list);

/// Most aggregates of the list's own items the model can carry (the workspace limits).
int ItemLimit(const Workspace& workspace, AggregationList list);
/// Most retained entries of the list's scheme file: the item limit plus the extra entries.
int SchemeLimit(const Workspace& workspace, AggregationList list);

/// A scheme in memory: entries 1..count.
struct LoadedScheme {
  int count = 0;
  IntVector entries;
};

/// The identity scheme over `count` items.
LoadedScheme IdentityScheme(int count);

/// Number of items k in 1..count that head their aggregate (entry k == k).
int CountRetained(const LoadedScheme& scheme);

/// Every entry replaced by the retained item at the end of its chain. The scheme must be
/// sound (`SchemeProblem` empty).
LoadedScheme ResolvedToHeads(const LoadedScheme& scheme);

/// Position among the retained items of the aggregate holding `item` (1-based; 0 when item
/// is 0, i.e. there is no such sector). The scheme must be sound.
int RetainedPosition(const LoadedScheme& scheme, int item);

/// Why a scheme cannot aggregate `itemCount` items of `list` (entries 1..itemCount must stay
/// among the items, and the extra entries of the goods map to themselves); empty when sound.
std::string ListSchemeProblem(const LoadedScheme& scheme, int itemCount, AggregationList list);

/// Outcome of `CheckScheme`.
enum class SchemeCheck {
  Fits,             ///< read, and retains at most the limit
  Missing,          ///< no such file in the data folder
  TooDisaggregated, ///< read, but retains more than the limit
  Unreadable,       ///< the read failed (already reported)
};

/// Reads `fileName` from the data folder into `scheme` (which keeps what it held unless the
/// file is read) and compares its retained entries with `limit`.
SchemeCheck CheckScheme(Session& session, const std::string& fileName, int limit, LoadedScheme& scheme);

/// Reads the list's heading file from the data folder. A missing file is reported as
/// "Can not find file " with the path in double quotes (title kAggregationTitle); a read error
/// by the reader. False in both cases.
bool ReadListHeadings(Session& session, AggregationList list, int& count, NameList& names);

/// What the scheme window shows for one list: the structure (every retained item in upper
/// case, its other members below it in lower case after three blanks) and the retained
/// aggregates' names, which the user may edit before they are written as the names file.
struct SchemeDisplay {
  AggregationList list = AggregationList::Industries;
  int itemCount = 0;  ///< headings of the list
  NameList names;     ///< 1..itemCount
  LoadedScheme scheme;
  /// Why the scheme file was not used and the identity shown instead; empty when it was.
  std::string ignoredReason;

  std::vector<std::string> structure;   ///< the structure list
  std::vector<std::string> aggregates;  ///< the editable names of the retained aggregates
  int selected = -1;                    ///< index into `aggregates`, -1 when none
  std::string editText;                 ///< the edit box above `aggregates`

  /// Selects aggregate `index` and copies its name into the edit box (ignored when out of
  /// range).
  void Select(int index);
  /// The edit box changed: the text becomes the selected aggregate's name.
  void EditText(const std::string& text);
};

/// Builds the display of `list`: the heading file (missing or unreadable: reported, false,
/// the window closes), the scheme file when it is there, readable and sound with one entry
/// per heading (plus the extra entries), otherwise the identity. Selects the first
/// aggregate.
bool ShowScheme(Session& session, AggregationList list, SchemeDisplay& display);

/// Reads INDUSTRY.HDG and looks for the trade sector; without one shows
/// "Can not find a "Trade" commodity." and returns false (the window closes).
bool CheckIndustryTradeSector(Session& session);

/// Writes the display's aggregate names, in order, as the list's names file in the scratch
/// folder. A write error is shown under kAggregationTitle.
bool WriteAggregateNames(Session& session, const SchemeDisplay& display);

/// The names a list's names file in `folder` holds, in order; nothing when the file is
/// missing or cannot be read. Whether they fit the scheme is decided when it is applied.
std::optional<std::vector<std::string>> ReadAggregateNames(Session& session, const std::string& folder,
                                                           AggregationList list);

/// The names proposed for a list's aggregates: its names file in the scratch folder (the
/// window's last "&OK"), else the one in the data folder (names that came with the data).
/// Both the window and the batch tool take names from here, so both build the same model.
std::optional<std::vector<std::string>> WorkspaceAggregateNames(Session& session, AggregationList list);

/// Names the user gave the retained aggregates of each list (indexed by AggregationList),
/// in order; a list without names, or whose names no longer match the number of
/// aggregates, uses the names of the items heading the aggregates.
using RenamedAggregates = std::array<std::optional<std::vector<std::string>>, 3>;

struct SchemePreparationOptions {
  /// The window requires each scheme file to be there; the batch tool takes a missing one
  /// as the identity.
  bool requireSchemeFiles = false;
  /// The window also requires each list's names file in the scratch folder, which its
  /// "&OK" button writes; a list without one sends the user back to it.
  bool requireNamesFiles = false;
  RenamedAggregates renamed;
};

struct PreparedSchemes {
  enum class Outcome {
    Ready,          ///< positions set, names files written; `schemes` hold what to apply
    AggregateList,  ///< `list` needs a (new) scheme; the notice has been shown
    Failed,         ///< a file could not be read or written, or there is no trade sector
  };
  Outcome outcome = Outcome::Failed;
  AggregationList list = AggregationList::Industries;
  /// The schemes as pre-calibration must apply them, every entry naming its head directly
  /// (indexed by AggregationList; the goods scheme with its extra entries).
  std::array<LoadedScheme, 3> schemes;
};

/// Everything pre-calibration needs from the aggregation step: loads and checks the three
/// schemes against their heading files and limits, sets `TradeIndustry` and
/// `RestOfWorldIndustry` of the model from the trade and rest-of-world sectors of
/// INDUSTRY.HDG, and writes INDNAMES.SCR, PCENAMES.SCR and HHNAMES.SCR. A scheme file whose
/// count differs from its heading file is ignored in favour of the identity; a scheme that
/// retains too many items, or whose entries do not resolve, sends the user back to that
/// list. Messages carry the title "Aggregation Error". The model is changed only on success.
PreparedSchemes PrepareSchemesForPreCalibration(Session& session,
                                                const SchemePreparationOptions& options = {});

}  // namespace parvane
