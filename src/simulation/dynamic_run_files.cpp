/*
 * Handles the files of dynamic runs in a folder. It recognises and clears them, syncs the period
 * files, fingerprints each period's model and data files with FNV-1a, and writes and checks the
 * scenario record. A record lists every period's fingerprints; a reader recomputes them through
 * SequenceFingerprints and compares. A file for the period after the last shows that files from a
 * longer sequence are still present. Clearing removes the records before the period files, and
 * RunFileSync syncs the saved files before a record is written. The scenario record also carries
 * the base case record's own fingerprint, which ties the scenario to that base case.
 */
#include "simulation/dynamic_run_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/file_lookup.h"
#include "common/input_file.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/model_file.h"
#include "model/session.h"
#include "simulation/dynamic_run.h"
#include "simulation/simulation_state.h"

namespace parvane {

namespace fs = std::filesystem;

namespace {

constexpr char kScenarioHeading[] = "Parvane scenario";

// ------------------------------------------------------------------ fingerprints (FNV-1a)

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// Continues a hash over `count` more bytes, so hashing a file in pieces gives the same value as
// hashing it whole.
std::uint64_t Fnv1a(std::uint64_t hash, const char* bytes, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) hash = (hash ^ static_cast<unsigned char>(bytes[k])) * kFnvPrime;
  return hash;
}

/// FNV-1a multiplies once per byte, each product waiting for the one before: files hashed
/// side by side in one loop keep that many chains in flight at once, about three times as
/// fast, and each file gets the fingerprint it has alone. Lanes left empty hash nothing.
constexpr std::size_t kLanes = 4;
using FileLanes = std::array<std::string, kLanes>;
using LaneHashes = std::array<std::uint64_t, kLanes>;

// All lanes hash their first `common` bytes in lockstep, then each hashes the rest of its bytes
// alone. FNV-1a chains the bytes in order, so where the split falls changes no lane's value. When
// any lane is empty, `common` is 0 and every lane is hashed in the tail loop.
LaneHashes Fingerprints(const FileLanes& files) {
  LaneHashes hash;
  hash.fill(kFnvOffset);
  std::size_t common = files[0].size();
  for (const std::string& bytes : files) common = std::min(common, bytes.size());
  // The chains overlap only while every lane's hash stays in a register, which takes the
  // lane loop unrolled: left as a loop, each hash was loaded and stored on every byte, and
  // four 613 KB files took 2.1 ms against 0.74 ms unrolled.
  static_assert(kLanes == 4, "the unroll count below is the number of lanes");
  for (std::size_t i = 0; i < common; ++i)
#pragma GCC unroll 4
    for (std::size_t k = 0; k < kLanes; ++k) hash[k] = (hash[k] ^ static_cast<unsigned char>(files[k][i])) * kFnvPrime;
  for (std::size_t k = 0; k < kLanes; ++k) hash[k] = Fnv1a(hash[k], files[k].data() + common, files[k].size() - common);
  return hash;
}

constexpr char kRecordEnd[] = "end";

/// BASE_ or SCEN_ (any case), three digits, and .VZM or .CFF.
bool IsSequenceName(const std::string& upper) {
  // Expects a name that is already uppercase: 12 characters, made of a 5-character prefix, 3
  // digits and a 4-character extension. "SCEN_007.CFF" passes; "BASE_07.VZM" has only 11
  // characters and fails.
  if (upper.size() != 12 || (upper.compare(0, 5, kBasePrefix) != 0 && upper.compare(0, 5, kScenarioPrefix) != 0))
    return false;
  for (std::size_t k = 5; k < 8; ++k)
    if (!std::isdigit(static_cast<unsigned char>(upper[k]))) return false;
  return upper.compare(8, 4, ".VZM") == 0 || upper.compare(8, 4, ".CFF") == 0;
}

// Always 16 zero-padded lowercase hex digits, which is the fixed width ReadFingerprintLine checks.
std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Accepts only exactly 16 hex digits with nothing left over; from_chars also accepts uppercase
// digits.
std::optional<std::uint64_t> ReadHex(std::string_view text) {
  std::uint64_t value = 0;
  if (text.size() != 16) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Report(Session& session, const std::string& path, const std::string& error) {
  session.ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
}

/// Reads and checks the scenario's record against the base case record and the files.
void CheckScenarioRecord(const std::string& folder) {
  const std::string path = folder + kScenarioRecordName;
  if (!FindPathNoCase(path)) throw FileError("No finished scenario: run the scenario again.");
  ValueReader in(path, ValueReader::Separators::Commas, 1 << 20);
  // Each failure names the reader's line number at the moment of the check.
  const auto require = [&](bool holds, const std::string& what) {
    if (!holds) throw FileError("Line " + std::to_string(in.LineNumber()) + ": " + what);
  };
  require(in.HasLine() && in.Line() == kScenarioHeading, "this is not a scenario record.");
  require(in.HasLine(), "the record ends early.");
  const std::string lastText = in.Line();
  int last = -1;
  // The whole line must be the number: "12" passes, while "12 " and "1.5" fail on the leftover
  // text.
  const auto [end, error] = std::from_chars(lastText.data(), lastText.data() + lastText.size(), last);
  require(error == std::errc() && end == lastText.data() + lastText.size() && last >= 0 && last <= kMaxPeriods,
          "the last period must be a whole number from 0 to " + std::to_string(kMaxPeriods) + ".");
  // The base case record's current fingerprint must equal the one saved with the scenario, so a
  // base case run again after the scenario makes the scenario invalid.
  require(in.HasLine() && ReadHex(in.Line()) == FileFingerprint(folder + kBaseCaseRecordName),
          "the scenario followed another base case; run the scenario again.");
  const std::vector<PeriodFingerprint> found = SequenceFingerprints(folder, kScenarioPrefix, last);
  for (int p = 0; p <= last; ++p) {
    const std::string name = SequenceFileName("", kScenarioPrefix, p);
    const std::optional<PeriodFingerprint> recorded = in.HasLine() ? ReadFingerprintLine(in.Line(), name) : std::nullopt;
    require(recorded.has_value(), "expected the fingerprints of " + name + ".");
    require(*recorded == found[static_cast<std::size_t>(p)],
            name + " is not the file this scenario saved; run the scenario again.");
  }
  require(in.HasLine() && in.Line() == kRecordEnd && in.AtEnd(), "the record does not end where it should.");
  // A file for the period after the last means files from a longer sequence remain beside this
  // one.
  require(!FindPathNoCase(SequenceFileName(folder, kScenarioPrefix, last + 1)),
          SequenceFileName("", kScenarioPrefix, last + 1) + " does not belong to this scenario.");
}

}  // namespace

// The match ignores case, because the name is uppercased before every comparison.
bool IsRunFileName(std::string_view name) {
  const std::string upper = ToUpperAscii(std::string(name));
  return upper == kBaseCaseRecordName || upper == kScenarioRecordName || IsSequenceName(upper);
}

// An error opening or walking the folder ends the search with false, the same result as a folder
// holding no run files.
bool HoldsRunFiles(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (IsRunFileName(it->path().filename().string())) return true;
  return false;
}

std::optional<std::string> RemoveRunFiles(const std::string& folder, bool scenarioOnly) {
  // The records go first: once they are gone no reader takes what is left for a finished
  // run, wherever the clearing stops.
  std::vector<fs::path> records, files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string upper = ToUpperAscii(it->path().filename().string());
    // With scenarioOnly set, the base case record and the BASE_ files stay; only the scenario
    // record and the SCEN_ files are collected.
    if (upper == kScenarioRecordName || (!scenarioOnly && upper == kBaseCaseRecordName))
      records.push_back(it->path());
    else if (IsSequenceName(upper) && (!scenarioOnly || upper.compare(0, 5, kScenarioPrefix) == 0))
      files.push_back(it->path());
  }
  // All records are removed, and their removal synced, before any period file goes. The first
  // removal that fails returns its message at once and leaves every later file in place.
  for (const std::vector<fs::path>* group : {&records, &files}) {
    if (group->empty()) continue;  // nothing to make durable: a fresh folder costs no flush
    for (const fs::path& path : *group)
      if (fs::remove(path, error); error) return path.string() + kCR + "cannot be removed: " + error.message();
    SyncFolder(folder);
  }
  return std::nullopt;
}

bool ClearRunFiles(Session& session, const std::string& folder, bool scenarioOnly) {
  const std::optional<std::string> failure = RemoveRunFiles(folder, scenarioOnly);
  if (failure) session.ui.Show(*failure, kFileErrorTitle, MessageIcon::Warning);
  return !failure;
}

// Abandoned temporary files in the folder are removed before any period is saved.
RunFileSync::RunFileSync(const std::string& folder) : folder_(folder) { RemoveAbandonedTemporaryFiles(folder); }

// A run that ended without calling Sync still has its files synced here. A FileError is swallowed
// because a destructor must not throw.
RunFileSync::~RunFileSync() {
  if (synced_) return;
  try {
    SyncAll();
  } catch (const FileError&) {
    // A run that ended early has reported why; its files are not vouched for by a record.
  }
}

// synced_ is set first, so that if SyncAll throws, the destructor does not try again.
void RunFileSync::Sync() {
  synced_ = true;
  SyncAll();
}

void RunFileSync::SyncAll() {
  // With nothing registered there is nothing to sync. When SyncFileSystem returns true, the
  // per-file sync is skipped.
  if (paths_.empty() || SyncFileSystem(folder_)) return;
  SyncFiles(paths_);
}

// Streams the file in 64 KiB blocks through the same chain, starting from the same offset, so the
// result equals what Fingerprints gives for the whole file.
std::uint64_t FileFingerprint(const std::string& path) {
  InputFile file = InputFile::Open(path);
  std::uint64_t hash = kFnvOffset;
  char block[1 << 16];
  for (std::size_t got; (got = file.Read(block, sizeof block)) > 0;) hash = Fnv1a(hash, block, got);
  return hash;
}

// Reads the file pairs four periods at a time and returns last + 1 fingerprints in period order.
// With last = 5, periods 0–3 fill all four lanes; then periods 4 and 5 fill two lanes, and the
// other two are cleared so they hash nothing. An unreadable file throws a FileError naming its
// period's file.
std::vector<PeriodFingerprint> SequenceFingerprints(const std::string& folder, const std::string& prefix, int last) {
  std::vector<PeriodFingerprint> fingerprints;
  FileLanes models, data;
  for (int first = 0; first <= last; first += static_cast<int>(kLanes)) {
    const int count = std::min(static_cast<int>(kLanes), last - first + 1);
    for (int k = count; k < static_cast<int>(kLanes); ++k) {
      models[k].clear();
      data[k].clear();
    }
    for (int k = 0; k < count; ++k) {
      const std::string model = SequenceFileName(folder, prefix, first + k);
      try {
        // The buffers keep their room from group to group: a fresh block of this size for
        // each file would be mapped and faulted in page by page.
        InputFile::Open(model).ReadAll(models[k]);
        InputFile::Open(DataFileNameFor(model)).ReadAll(data[k]);
      } catch (const FileError& e) {
        throw FileError(SequenceFileName("", prefix, first + k) + " or its data file cannot be read: " + e.what());
      }
    }
    const LaneHashes modelHashes = Fingerprints(models), dataHashes = Fingerprints(data);
    for (int k = 0; k < count; ++k) fingerprints.push_back({modelHashes[k], dataHashes[k]});
  }
  return fingerprints;
}

std::string FingerprintLine(const std::string& name, const PeriodFingerprint& fingerprint) {
  return name + "," + Hex(fingerprint.model) + "," + Hex(fingerprint.data);
}

// The line must be the name, a comma, 16 hex digits, a comma and 16 more digits: 34 characters
// beyond the name. For BASE_000.VZM that makes 46 characters, with commas at positions 12 and 29.
std::optional<PeriodFingerprint> ReadFingerprintLine(std::string_view line, const std::string& name) {
  if (line.size() != name.size() + 34 || line.substr(0, name.size()) != name || line[name.size()] != ',' ||
      line[name.size() + 17] != ',')
    return std::nullopt;
  const std::optional<std::uint64_t> model = ReadHex(line.substr(name.size() + 1, 16));
  const std::optional<std::uint64_t> data = ReadHex(line.substr(name.size() + 18, 16));
  if (!model || !data) return std::nullopt;
  return PeriodFingerprint{*model, *data};
}

// The fingerprints are read before the writer opens, so an unreadable period file means no record
// is written. The lines are the heading, the last period, the base case record's fingerprint, one
// line per period, and "end", with Commit as the last step.
bool SaveScenarioRecord(Session& session, const std::string& folder, int last) {
  const std::string path = folder + kScenarioRecordName;
  try {
    const std::vector<PeriodFingerprint> files = SequenceFingerprints(folder, kScenarioPrefix, last);
    SafeFileWriter out(path);
    out.Line(kScenarioHeading);
    out.Line(std::to_string(last));
    out.Line(Hex(FileFingerprint(folder + kBaseCaseRecordName)));
    for (int p = 0; p <= last; ++p)
      out.Line(FingerprintLine(SequenceFileName("", kScenarioPrefix, p), files[static_cast<std::size_t>(p)]));
    out.Line(kRecordEnd);
    out.Commit();
    return true;
  } catch (const FileError& e) {
    Report(session, path, e.what());
    return false;
  }
}

// The base case record is checked first, because the scenario check hashes it. The settings it
// reads are discarded; only its checks matter here.
bool CheckFinishedRun(Session& session, const std::string& folder, bool scenarioToo) {
  DynamicSettings base;
  if (!LoadBaseCaseRecord(session, base, folder)) return false;
  if (!scenarioToo) return true;
  try {
    CheckScenarioRecord(folder);
    return true;
  } catch (const FileError& e) {
    Report(session, folder + kScenarioRecordName, e.what());
    return false;
  }
}

}  // namespace parvane
