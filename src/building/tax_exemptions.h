#pragma once
// The six lists of goods, industries and government activities exempt from an indirect tax,
// and their files in the data folder (scheme layout: a count, then one flag a line, 1 taxed
// and 0 exempt). ".TAX" files hold the Federal lists and ".XAT" files the State/Local ones.
//
// The list indices are the tax window's: 0 and 1 consumption goods (Federal, State/Local),
// 2 and 3 industries (State/Local, Federal), 4 and 5 government activities (Federal,
// State/Local). The government lists show final-demand categories 6 to 9 only, but their
// files hold all nine entries.

#include <string>
#include <vector>

#include "common/matrix.h"
#include "model/session.h"

namespace parvane {

inline constexpr int kExemptionListCount = 6;
inline constexpr int kFederalGoodsList = 0;
inline constexpr int kStateGoodsList = 1;
inline constexpr int kStateIndustriesList = 2;
inline constexpr int kFederalIndustriesList = 3;
inline constexpr int kFederalGovernmentList = 4;
inline constexpr int kStateGovernmentList = 5;

/// What a list shows and where it is kept.
struct ExemptionListInfo {
  const char* headingFile;    ///< names of the items, in the data folder
  const char* exemptionFile;  ///< the flags, in the data folder
  const char* frameCaption;
  const char* columnLabel;
  int offset;      ///< flag entry of list item j (0-based) is offset + j + 1
  int government;  ///< kFederalTax or kStateTax
};

/// The description of list k (0..5).
const ExemptionListInfo& ExemptionListFor(int k);

/// The items of one list as shown, and which of them are exempt (selected).
struct ExemptionList {
  std::vector<std::string> names;
  std::vector<bool> exempt;  ///< same length as names
};

/// Reads a flags file of the data folder without any message. On success `flags` holds
/// entries 1..count from the file; when the file is missing or cannot be read, `flags` is
/// 0..defaultCount all 1 (nothing exempt), `count` is defaultCount and the result is false.
bool ReadExemptionFile(Session& session, const std::string& fileName, int defaultCount, IntVector& flags,
                       int& count);

/// Fills list k from its heading file and marks the items its exemption file exempts. A file
/// whose count differs from the number of headings belongs to other data: it is deleted and
/// nothing is exempt. False (after the reader's warning) when the heading file cannot be read.
bool LoadExemptionList(Session& session, int k, ExemptionList& list);

/// The flag vector of list k: entries offset + j + 1 are 0 for exempt items, 1 otherwise;
/// entries 1..offset are left 0 for the caller to set.
IntVector FlagsFromList(int k, const ExemptionList& list);

/// Turns every entry 1..Upper() into 1 minus itself: taxed becomes exempt and back.
void InvertFlags(IntVector& flags);

}  // namespace parvane
