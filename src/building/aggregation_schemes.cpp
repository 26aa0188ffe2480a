#include "building/aggregation_schemes.h"

#include <cstdint>
#include <vector>

#include "building/scheme_operations.h"
#include "common/file_lookup.h"
#include "common/ui.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

constexpr std::array<AggregationListInfo, 3> kListInfo{{
    {"INDUSTRY.HDG", "INDUSTRY.AGG", "INDNAMES.SCR", 0, "Aggregate industries", " industry ",
     "&OK industries", "The industry aggregation scheme"},
    {"PCECAT.HDG", "PCE.AGG", "PCENAMES.SCR", kPersonalTaxEntries,
     "Aggregate personal consumption goods", " good ", "&OK goods",
     "The personal consumption goods aggregation scheme"},
    {"HHCAT.HDG", "HH.AGG", "HHNAMES.SCR", 0, "Aggregate households", " household ",
     "&OK households", "The household aggregation scheme"},
}};


std::string ToLowerAscii(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

/// The head at the end of each item's chain, heads[1..count]; the scheme must be sound.
std::vector<int> Heads(const LoadedScheme& scheme) {
  std::vector<int> heads(static_cast<std::size_t>(scheme.count) + 1, 0);
  for (int k = 1; k <= scheme.count; ++k) {
    int item = k;
    // A sound scheme reaches a head within `count` steps; the bound keeps a misuse finite.
    for (int step = 0; step < scheme.count && scheme.entries(item) != item; ++step)
      item = scheme.entries(item);
    heads[static_cast<std::size_t>(k)] = item;
  }
  return heads;
}

void ShowNotFound(Session& session, const std::string& path) {
  session.ui.Show("Can not find file \"" + path + "\"", kAggregationTitle,
                  MessageIcon::Warning);
}

}  // namespace

const AggregationListInfo& ListInfo(AggregationList list) {
  return kListInfo[static_cast<std::size_t>(list)];
}

int ItemLimit(const Workspace& workspace, AggregationList list) {
  switch (list) {
    case AggregationList::Industries: return workspace.MaxIndustryAggregates;
    case AggregationList::Goods: return workspace.MaxGoodAggregates;
    case AggregationList::Households: return workspace.MaxHouseholdAggregates;
  }
  return 0;
}

int SchemeLimit(const Workspace& workspace, AggregationList list) {
  return ItemLimit(workspace, list) + ListInfo(list).extraEntries;
}

LoadedScheme IdentityScheme(int count) {
  LoadedScheme scheme;
  scheme.count = count < 0 ? 0 : count;
  scheme.entries.Redim(scheme.count);
  for (int k = 1; k <= scheme.count; ++k) scheme.entries(k) = static_cast<std::int16_t>(k);
  return scheme;
}

int CountRetained(const LoadedScheme& scheme) {
  int retained = 0;
  for (int k = 1; k <= scheme.count && k <= scheme.entries.Upper(); ++k)
    if (scheme.entries(k) == k) ++retained;
  return retained;
}

LoadedScheme ResolvedToHeads(const LoadedScheme& scheme) {
  LoadedScheme resolved = scheme;
  const std::vector<int> heads = Heads(scheme);
  for (int k = 1; k <= scheme.count; ++k)
    resolved.entries(k) = static_cast<std::int16_t>(heads[static_cast<std::size_t>(k)]);
  return resolved;
}

int RetainedPosition(const LoadedScheme& scheme, int item) {
  if (item < 1 || item > scheme.count) return 0;
  const int head = Heads(scheme)[static_cast<std::size_t>(item)];
  int position = 0;
  for (int k = 1; k <= head; ++k)
    if (scheme.entries(k) == k) ++position;
  return position;
}

std::string ListSchemeProblem(const LoadedScheme& scheme, int itemCount, AggregationList list) {
  const int extra = ListInfo(list).extraEntries;
  if (scheme.count != itemCount + extra || scheme.entries.Upper() < scheme.count)
    return "The scheme has " + std::to_string(scheme.count) + " entries for " +
           std::to_string(itemCount + extra) + ".";
  // Items may only merge among themselves: a good merged into a personal-tax row, or a
  // personal-tax row merged anywhere, would mix consumption with taxes in FAMEX.
  std::string problem = SchemeProblem(scheme.entries, itemCount);
  if (!problem.empty()) return problem;
  for (int k = itemCount + 1; k <= scheme.count; ++k)
    if (scheme.entries(k) != k)
      return "Entry " + std::to_string(k) + " belongs to a personal tax and must be " +
             std::to_string(k) + ".";
  return {};
}

SchemeCheck CheckScheme(Session& session, const std::string& fileName, int limit,
                        LoadedScheme& scheme) {
  const auto path = FindFileNoCase(session.workspace.DataFolder, fileName);
  if (!path) return SchemeCheck::Missing;
  LoadedScheme read;
  if (!ReadSchemeFile(session, *path, read.count, read.entries)) return SchemeCheck::Unreadable;
  scheme = std::move(read);
  return CountRetained(scheme) <= limit ? SchemeCheck::Fits : SchemeCheck::TooDisaggregated;
}

bool ReadListHeadings(Session& session, AggregationList list, int& count, NameList& names) {
  const std::string name = ListInfo(list).headingFile;
  const auto path = FindFileNoCase(session.workspace.DataFolder, name);
  if (!path) {
    ShowNotFound(session, session.workspace.DataFolder + name);
    return false;
  }
  return ReadHeadingFile(session, *path, count, names);
}

void SchemeDisplay::Select(int index) {
  if (index < 0 || index >= static_cast<int>(aggregates.size())) return;
  selected = index;
  editText = aggregates[static_cast<std::size_t>(index)];
}

void SchemeDisplay::EditText(const std::string& text) {
  editText = text;
  if (selected >= 0 && selected < static_cast<int>(aggregates.size()))
    aggregates[static_cast<std::size_t>(selected)] = text;
}

bool ShowScheme(Session& session, AggregationList list, SchemeDisplay& display) {
  const AggregationListInfo& info = ListInfo(list);
  int count = 0;
  NameList names;
  if (!ReadListHeadings(session, list, count, names)) return false;

  const int expected = count + info.extraEntries;
  LoadedScheme scheme = IdentityScheme(expected);
  std::string ignored;
  LoadedScheme read;
  const SchemeCheck check = CheckScheme(session, info.schemeFile, expected, read);
  if (check == SchemeCheck::Unreadable) {
    // The reader has told why. Closing the window here would keep the user from the editor
    // that replaces the file, so the file is set aside like one of the wrong length.
    ignored = std::string(info.schemeFile) + " could not be read.";
  } else if (check != SchemeCheck::Missing) {
    if (read.count != expected) {
      ignored = std::string(info.schemeFile) + " has " + std::to_string(read.count) +
                " entries while " + info.headingFile + " calls for " + std::to_string(expected) +
                ".";
    } else {
      // An unsound file would put members under no head (or index past the names); it is
      // set aside like a file of the wrong length, until the user saves a new one.
      ignored = ListSchemeProblem(read, count, list);
      if (ignored.empty()) scheme = std::move(read);
    }
  }

  SchemeDisplay shown;
  shown.list = list;
  shown.itemCount = count;
  shown.names = names;
  shown.scheme = scheme;
  shown.ignoredReason = std::move(ignored);
  // Only the list's own items are shown: the personal-tax entries of the goods have no names.
  // An aggregate is named after the item heading it, unless the workspace's names file names
  // exactly as many aggregates (the rule pre-calibration applies).
  const std::vector<int> heads = Heads(scheme);
  int retained = 0;
  for (int i = 1; i <= count; ++i) retained += heads[static_cast<std::size_t>(i)] == i;
  std::optional<std::vector<std::string>> proposed = WorkspaceAggregateNames(session, list);
  if (proposed && static_cast<int>(proposed->size()) != retained) proposed.reset();
  for (int i = 1; i <= count; ++i) {
    if (heads[static_cast<std::size_t>(i)] != i) continue;
    const std::string& name = proposed ? (*proposed)[shown.aggregates.size()] : names(i);
    shown.structure.push_back(ToUpperAscii(name));
    shown.aggregates.push_back(name);
    for (int j = 1; j <= count; ++j)
      if (j != i && heads[static_cast<std::size_t>(j)] == i)
        shown.structure.push_back("   " + ToLowerAscii(names(j)));
  }
  shown.Select(0);
  display = std::move(shown);
  return true;
}

bool CheckIndustryTradeSector(Session& session) {
  int count = 0;
  NameList names;
  if (!ReadListHeadings(session, AggregationList::Industries, count, names)) return false;
  if (FindTradeAndRestOfWorld(session, kAggregationTitle, names, count).trade > 0) return true;
  session.ui.Show("Can not find a \"Trade\" commodity.", kAggregationTitle,
                  MessageIcon::Warning);
  return false;
}

bool WriteAggregateNames(Session& session, const SchemeDisplay& display) {
  NameList names(static_cast<int>(display.aggregates.size()));
  for (std::size_t k = 0; k < display.aggregates.size(); ++k)
    names(static_cast<int>(k) + 1) = display.aggregates[k];
  return WriteNamesFile(session, kAggregationTitle, ListInfo(display.list).namesFile,
                        static_cast<int>(display.aggregates.size()), names);
}

std::optional<std::vector<std::string>> ReadAggregateNames(Session& session, const std::string& folder,
                                                           AggregationList list) {
  const auto path = FindFileNoCase(folder, ListInfo(list).namesFile);
  int count = 0;
  NameList names;
  if (!path || !ReadHeadingFile(session, *path, count, names)) return std::nullopt;
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.push_back(names(k));
  return out;
}

std::optional<std::vector<std::string>> WorkspaceAggregateNames(Session& session, AggregationList list) {
  if (auto names = ReadAggregateNames(session, session.workspace.ScratchFolder, list)) return names;
  return ReadAggregateNames(session, session.workspace.DataFolder, list);
}

namespace {

using Outcome = PreparedSchemes::Outcome;

PreparedSchemes Failed(PreparedSchemes result) {
  result.outcome = Outcome::Failed;
  return result;
}

/// Loads `list`'s scheme for pre-calibration into `scheme`: the file when it fits the
/// heading file, else the identity. AggregateList means the analyst must make (or fix) the
/// scheme first; the notice has then been shown.
Outcome LoadListScheme(Session& session, AggregationList list, int count,
                       const SchemePreparationOptions& options, LoadedScheme& scheme) {
  const AggregationListInfo& info = ListInfo(list);
  const auto sendBack = [&] {
    session.ui.Show(info.editorCaption, kAggregationTitle, MessageIcon::Information);
    return Outcome::AggregateList;
  };
  const int expected = count + info.extraEntries;
  switch (CheckScheme(session, info.schemeFile, SchemeLimit(session.workspace, list), scheme)) {
    case SchemeCheck::Unreadable:
      return Outcome::Failed;
    case SchemeCheck::Missing:
      if (options.requireSchemeFiles) return sendBack();
      scheme = IdentityScheme(expected);
      break;
    case SchemeCheck::Fits:
    case SchemeCheck::TooDisaggregated:
      // The verdict is taken again below: a file of the wrong length gives way to the
      // identity, which may retain more or fewer items than the file did.
      if (scheme.count != expected) {
        scheme = IdentityScheme(expected);
        break;
      }
      if (const std::string problem = ListSchemeProblem(scheme, count, list); !problem.empty()) {
        session.ui.Show(session.workspace.DataFolder + info.schemeFile + kCR + problem,
                        kAggregationTitle, MessageIcon::Warning);
        return Outcome::AggregateList;
      }
      break;
  }
  if (CountRetained(scheme) > SchemeLimit(session.workspace, list)) return sendBack();
  if (options.requireNamesFiles && !FindFileNoCase(session.workspace.ScratchFolder, info.namesFile))
    return sendBack();
  return Outcome::Ready;
}

/// The names of the aggregates a resolved scheme keeps: the analyst's new names when they
/// are for this many aggregates, else the heads' own names. The names files hold the list's
/// own aggregates only, not the personal-tax entries.
NameList AggregateNames(const LoadedScheme& resolved, const NameList& names, int count,
                        const std::optional<std::vector<std::string>>& renamed) {
  std::vector<int> heads;
  for (int k = 1; k <= count; ++k)
    if (resolved.entries(k) == k) heads.push_back(k);
  const int retained = static_cast<int>(heads.size());
  // Names given for an earlier scheme of another size cannot be matched to these
  // aggregates; the heads' own names are the safe choice then.
  const bool useRenamed = renamed && static_cast<int>(renamed->size()) == retained;
  NameList aggregateNames(retained);
  for (int k = 1; k <= retained; ++k)
    aggregateNames(k) = useRenamed ? (*renamed)[static_cast<std::size_t>(k - 1)]
                                   : names(heads[static_cast<std::size_t>(k - 1)]);
  return aggregateNames;
}

/// The trade and rest-of-world industries at their positions among the retained
/// aggregates; trade 0 (with the notice shown) when the headings have no trade sector.
SpecialSectors RetainedSpecialSectors(Session& session, const LoadedScheme& scheme,
                                      const NameList& names, int count) {
  SpecialSectors sectors = FindTradeAndRestOfWorld(session, kAggregationTitle, names, count);
  if (sectors.trade == 0) {
    session.ui.Show("Can not find a \"Trade\" commodity.", kAggregationTitle,
                    MessageIcon::Warning);
    return sectors;
  }
  sectors.trade = RetainedPosition(scheme, sectors.trade);
  sectors.restOfWorld = RetainedPosition(scheme, sectors.restOfWorld);
  return sectors;
}

}  // namespace

PreparedSchemes PrepareSchemesForPreCalibration(Session& session,
                                                const SchemePreparationOptions& options) {
  PreparedSchemes result;
  std::array<NameList, 3> aggregateNames;
  SpecialSectors sectors;
  for (AggregationList list : kAggregationLists) {
    const auto index = static_cast<std::size_t>(list);
    int count = 0;
    NameList names;
    LoadedScheme scheme;
    if (!ReadListHeadings(session, list, count, names)) return Failed(result);
    if (const Outcome loaded = LoadListScheme(session, list, count, options, scheme);
        loaded != Outcome::Ready) {
      result.outcome = loaded;
      if (loaded == Outcome::AggregateList) result.list = list;
      return result;
    }
    if (list == AggregationList::Industries) {
      sectors = RetainedSpecialSectors(session, scheme, names, count);
      if (sectors.trade == 0) return Failed(result);
    }
    result.schemes[index] = ResolvedToHeads(scheme);
    aggregateNames[index] = AggregateNames(result.schemes[index], names, count, options.renamed[index]);
  }

  for (AggregationList list : kAggregationLists) {
    const NameList& names = aggregateNames[static_cast<std::size_t>(list)];
    if (!WriteNamesFile(session, kAggregationTitle, ListInfo(list).namesFile, names.Upper(), names))
      return Failed(result);
  }
  session.model.TradeIndustry = sectors.trade;
  session.model.RestOfWorldIndustry = sectors.restOfWorld;
  result.outcome = Outcome::Ready;
  return result;
}

}  // namespace parvane
