/*
 * Loads and converts the six exemption lists of the tax window. kLists ties each list index to its
 * heading and flag files. LoadExemptionList reads both files and keeps only the items the list
 * shows. FlagsFromList and InvertFlags turn a list back into flag vectors, which are written to
 * the files or used for the tax base.
 */
#include "building/tax_exemptions.h"

#include <array>
#include <filesystem>
#include <new>
#include <system_error>

#include "building/tax_system_code.h"
#include "common/file_lookup.h"
#include "common/text_file.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

constexpr char kGoodsCaption[] = "Select exempted consumption goods";
constexpr char kIndustriesCaption[] = "Select exempted industries";
constexpr char kGovernmentCaption[] = "Select exempted government activities";

// The order must match the kFederalGoodsList..kStateGovernmentList indices. The goods lists share
// PCECAT.HDG, the industry lists share INDUSTRY.HDG and the government lists share FINALCAT.HDG.
constexpr std::array<ExemptionListInfo, kExemptionListCount> kLists{{
    {"PCECAT.HDG", "PCECAT.TAX", kGoodsCaption, "Fede&ral", 0, kFederalTax},
    {"PCECAT.HDG", "PCECAT.XAT", kGoodsCaption, "State/&Local", 0, kStateTax},
    {"INDUSTRY.HDG", "INDUSTRY.XAT", kIndustriesCaption, "S&tate/Local", 0, kStateTax},
    {"INDUSTRY.HDG", "INDUSTRY.TAX", kIndustriesCaption, "F&ederal", 0, kFederalTax},
    // Final-demand categories 1 to 5 are not government purchases; their entries follow
    // from the tax system, not from a choice in the list.
    {"FINALCAT.HDG", "FINALCAT.TAX", kGovernmentCaption, "Feder&al", 5, kFederalTax},
    {"FINALCAT.HDG", "FINALCAT.XAT", kGovernmentCaption, "State/L&ocal", 5, kStateTax},
}};

void AllTaxed(IntVector& flags, int count) {
  flags.Redim(count);
  for (int k = 1; k <= count; ++k) flags(k) = 1;
}

}  // namespace

// .at throws std::out_of_range for k outside 0..5.
const ExemptionListInfo& ExemptionListFor(int k) { return kLists.at(static_cast<std::size_t>(k)); }

bool ReadExemptionFile(Session& session, const std::string& fileName, int defaultCount, IntVector& flags,
                       int& count) {
  if (const auto path = FindFileNoCase(session.workspace.DataFolder, fileName)) {
    try {
      ValueReader in(*path);
      const int n = in.Count(0, 32767, "the number of entries");
      // The entries are read into a local vector, so flags and count change together and only
      // after every entry has been read.
      IntVector read(n);
      for (int k = 1; k <= n; ++k) read(k) = in.Integer();
      flags = std::move(read);
      count = n;
      return true;
    } catch (const FileError&) {
      // An unreadable list exempts nothing; the next save replaces it.
    } catch (const std::bad_alloc&) {
    }
  }
  AllTaxed(flags, defaultCount);
  count = defaultCount;
  return false;
}

bool LoadExemptionList(Session& session, int k, ExemptionList& list) {
  const ExemptionListInfo& info = ExemptionListFor(k);
  const std::string& folder = session.workspace.DataFolder;
  int headings = 0;
  NameList names;
  if (!ReadHeadingFile(session, folder + info.headingFile, headings, names)) return false;

  IntVector flags;
  int count = 0;
  // Only a file that was read can disagree in length; a missing or unreadable one has already come
  // back all taxed at the heading count.
  if (ReadExemptionFile(session, info.exemptionFile, headings, flags, count) && count != headings) {
    if (const auto path = FindFileNoCase(folder, info.exemptionFile)) {
      std::error_code ignored;
      std::filesystem::remove(*path, ignored);
    }
    AllTaxed(flags, headings);
  }

  list.names.clear();
  list.exempt.clear();
  // Items up to offset are left out: for a government list of nine headings with offset 5, the
  // list shows items 6 to 9.
  for (int item = info.offset + 1; item <= headings; ++item) {
    list.names.push_back(names(item));
    list.exempt.push_back(flags(item) == 0);
  }
  return true;
}

IntVector FlagsFromList(int k, const ExemptionList& list) {
  const int offset = ExemptionListFor(k).offset;
  // Example: a government list of four items with the second one exempt gives nine entries, with
  // entries 6 to 9 set to 1, 0, 1, 1.
  IntVector flags(offset + static_cast<int>(list.exempt.size()));
  for (std::size_t j = 0; j < list.exempt.size(); ++j)
    flags(offset + static_cast<int>(j) + 1) = list.exempt[j] ? 0 : 1;
  return flags;
}

void InvertFlags(IntVector& flags) {
  // The cast keeps the result in the 16-bit entry type of the scheme files.
  for (int k = 1; k <= flags.Upper(); ++k) flags(k) = static_cast<std::int16_t>(1 - flags(k));
}

}  // namespace parvane
